#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// Stops the camera's earthquake shake 2 s after its scene starts.
class OffErathQuake : public engine::Behaviour {
public:
    engine::Ref<engine::Object> Cam_;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void start() override;

    void Ad();
};
