#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <vector>

namespace engine {
class Object;
}

// A hint cycler: once started, it shows its objects one at a time, each for `delay` seconds, round
// and round. The mission manager clears isActive when a mission ends or is left; from then on every
// cycler of the running engine holds still, keeping the object it showed last.
class SequentialObjectActivator : public engine::Behaviour {
public:
    static inline engine::EngineLocal<bool> isActive{true};

    std::vector<engine::Ref<engine::Object>> objects;
    float delay = 2.0f;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;

    void MyStart();

private:
    engine::Sequence cycle();
};
