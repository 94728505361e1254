#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"

#include <string>

// On a ragdoll, when its object starts: every rigid body of the ragdoll is stopped and pushed down,
// the main camera rig (the object tagged existingVCamTag) is switched off, and a rig made from
// vcamTemplate follows and looks at the ragdoll's boneToFollow (the ragdoll itself when it has none).
class RagdollCameraSwitcher : public engine::Behaviour {
public:
    std::string existingVCamTag = "MainVCam";
    engine::TemplateRef vcamTemplate;
    std::string boneToFollow = "Hips";

    void fields(engine::Fields& f) override;
    void start() override;

    static constexpr float kPushForce = 15000.0f; // newtons, straight down, over one physics step
};
