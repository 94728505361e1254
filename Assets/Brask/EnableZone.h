#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshCollider;
class MotorZone;
} // namespace engine

// Re-arms a controller zone: ActivateZone switches the zone and its mesh collider off, and _T seconds
// (game time) later back on.
class EnableZone : public engine::Behaviour {
public:
    engine::Ref<engine::MeshCollider> mESH_;
    engine::Ref<engine::MotorZone> zonee; // the zone on this object when left empty
    float _T = 2.0f;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;

    void ActivateZone();
    void ss();
};
