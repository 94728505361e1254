#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// Moves a cut-scene on to its second part when the car named "Car_1_LOD1" reaches this trigger.
class CutScene_Level5 : public engine::Behaviour {
public:
    engine::Ref<engine::Object> stPart_;
    engine::Ref<engine::Object> SecondPart_;
    engine::Ref<engine::Object> CameraOff_;

    void fields(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};
