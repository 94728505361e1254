#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// Destroys an object (its own when Obj is empty) Time_ seconds after it is switched on.
class DesTime : public engine::Behaviour {
public:
    engine::Ref<engine::Object> Obj;
    float Time_ = 0.0f;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void onEnable() override;

    void Des();

private:
    bool ownObject_ = true; // Obj was empty in the scene
};
