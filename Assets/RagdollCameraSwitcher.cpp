/*
 * Runs once when a ragdoll starts: it settles the bodies first, then hands the view from the
 * tagged rig to one made from the template. The push does not depend on the cameras, so it happens
 * even when no tagged rig or template is found.
 */
#include "RagdollCameraSwitcher.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

ENGINE_COMPONENT(RagdollCameraSwitcher);

void RagdollCameraSwitcher::fields(engine::Fields& f) {
    f("existingVCamTag", existingVCamTag);
    f("vcamTemplate", vcamTemplate);
    f("boneToFollow", boneToFollow);
}

void RagdollCameraSwitcher::start() {
    for (engine::Rigidbody* body : object().getComponentsInChildren<engine::Rigidbody>()) {
        // Both velocities are cleared so that the push below acts on a body at rest, whatever
        // motion it had before.
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
        // A force is divided by the body's mass, so light bones gain more speed than heavy ones:
        // over a 0.02 s step a 10 kg body gains 15000 / 10 * 0.02 = 30 units per second.
        body->addForce(glm::vec3(0.0f, -kPushForce, 0.0f), engine::ForceMode::Force);
        body->setUseGravity(true);
    }

    if (engine::Object* main = engine::Object::findWithTag(existingVCamTag))
        main->setActive(false);
    else
        engine::Log::warning(std::string("RagdollCameraSwitcher on ")
                                 .append(object().path())
                                 .append(": no camera rig tagged \"")
                                 .append(existingVCamTag)
                                 .append("\" to switch off"));

    if (!vcamTemplate) return;
    // No reference to the new rig is kept here, so code that removes the ragdoll must remove the
    // rig as well, as CameraGallery::clearRagdoll does.
    engine::Object* made = vcamTemplate->instantiate(transform().position(), transform().rotation());
    auto* rig = made ? made->getComponent<engine::CameraRig>() : nullptr;
    if (!rig) {
        engine::Log::warning(std::string("RagdollCameraSwitcher on ")
                                 .append(object().path())
                                 .append(": the camera template ")
                                 .append(vcamTemplate.path)
                                 .append(" has no camera rig"));
        return;
    }
    engine::Object* bone = object().findChild(boneToFollow);
    engine::Object* target = bone ? bone : &object();
    rig->follow = target;
    rig->lookAt = target;
}
