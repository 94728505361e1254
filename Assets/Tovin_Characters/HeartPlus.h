#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Object;
}

// The heart and plus pickups of a mission (one component on each, told apart by the object's name).
// The heart pays 10 coins with its sound, its effect and the plus-ten label. The plus opens the
// health panel and holds the game (time scale 0) until the panel's own button lets it go on.
class HeartPlus : public engine::Behaviour {
public:
    engine::Ref<engine::Object> Heart;
    engine::Ref<engine::Object> Plus;
    engine::TemplateRef hEARTPARTICLE;
    engine::Ref<engine::Object> healthpANEL;
    engine::Ref<engine::Object> CameraSpwnParticlePosl; // where the effects appear
    engine::Ref<engine::Object> plus10text;
    engine::TemplateRef coinsSound;
    engine::TemplateRef HeartSound;

    void fields(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void spawn(const engine::TemplateRef& effect) const;
    bool taken_ = false;
};
