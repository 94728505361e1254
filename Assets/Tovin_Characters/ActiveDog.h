#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class DogBehavior;

// The chasing dog's zone: entering it sets the dog on the runner, leaving it sends the dog away.
class ActiveDog : public engine::Behaviour {
public:
    engine::Ref<DogBehavior> Dog;

    void fields(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
