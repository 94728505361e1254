#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"

// The letter task's counter: four letters to collect each time it is enabled; when the count is exactly
// 0 the task is done and TaskCompleted is raised (further cubes take it below 0 without a second one).
class CountValue : public engine::Behaviour {
public:
    static inline engine::Ref<CountValue> instance;

    int count = 4;
    engine::BoundEvent TaskCompleted;

    void fields(engine::Fields& f) override;
    void awake() override;
    void onEnable() override;

    // Reports the task done when the count is exactly 0.
    void CheckTask();
};
