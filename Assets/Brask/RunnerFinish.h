#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Object;
}

// The finish of a runner level: the first time the character (tag "Animal") crosses it, it hands the
// level over to the scene's mission manager by name (Operation of the Manager component of type
// ManagerType on the Manager object), raises OnFinish, and never again. A scene without that
// manager logs a warning naming what is missing; the finish still raises OnFinish.
//
// Scene fields: "Manager" (the manager's object), "ManagerType" ("QV_GameManger"), "Operation"
// ("MissionAccomplishd"), "OnFinish" (bindings).
class RunnerFinish : public engine::Behaviour {
public:
    engine::Ref<engine::Object> Manager;
    std::string ManagerType = "QV_GameManger";
    std::string Operation = "MissionAccomplishd";
    engine::BoundEvent OnFinish;

    void fields(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;

    // Hands the level over (once); true when the manager took it.
    bool Finish();
    bool finished() const { return finished_; }

private:
    bool finished_ = false;
};
