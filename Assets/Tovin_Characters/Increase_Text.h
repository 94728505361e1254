#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// The free-mode pickup counter: shows the pickups taken since the engine started (never stored).
class Increase_Text : public engine::Behaviour {
public:
    static inline engine::EngineLocal<int> score{0};
    engine::Ref<engine::Text> Coin;

    void fields(engine::Fields& f) override;
    void lateUpdate() override;
};
