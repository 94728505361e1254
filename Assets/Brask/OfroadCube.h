#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// Shows its traffic while the runner is inside its trigger and hides it when the runner leaves.
class OfroadCube : public engine::Behaviour {
public:
    engine::Ref<engine::Object> Traffic_;

    void fields(engine::Fields& f) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
