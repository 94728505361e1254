#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Object;
}

// A free-mode pickup: touched by an object tagged "Player" it disappears with an effect and adds one to
// the pickup counter, once per pickup however many contacts the touch makes; 10 s later it is back.
class Free_Mode_ : public engine::Behaviour {
public:
    engine::TemplateRef Particle_Instantiate;
    engine::Ref<engine::Object> Particle_Spawn_Point;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Shows the pickup again.
    void Reopen();

private:
    bool taken_ = false;
};
