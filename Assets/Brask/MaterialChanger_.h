#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {
class Collider;
}

// Gives its collider the climbable surface when the scene calls OnCollisionEnterss.
class MaterialChanger_ : public engine::Behaviour {
public:
    // Not assigned until the scene gives one (a friction below 0 marks it empty).
    engine::PhysicsMaterial climbableMaterial{-1.0f, 0.0f};
    engine::Ref<engine::Collider> col;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void start() override;

    void OnCollisionEnterss();
    bool hasClimbableMaterial() const { return climbableMaterial.friction >= 0.0f; }
};
