#include "engine/camera/CameraRigs.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

CameraRigs::CameraRigs() = default;
CameraRigs::~CameraRigs() = default;

uint64_t CameraRigs::add(CameraRig* rig) {
    if (std::find(rigs_.begin(), rigs_.end(), rig) == rigs_.end()) rigs_.push_back(rig);
    // The number rises even for a rig already in the list, which then counts as the latest.
    return ++counter_;
}

void CameraRigs::remove(CameraRig* rig) {
    rigs_.erase(std::remove(rigs_.begin(), rigs_.end(), rig), rigs_.end());
}

void CameraRigs::update(float dt) {
    CameraRig* best = nullptr;
    for (CameraRig* rig : rigs_) {
        rig->step(dt);
        if (!best || rig->priority > best->priority ||
            (rig->priority == best->priority && rig->liveSince() > best->liveSince()))
            best = rig;
    }
    if (!best) {
        live_.reset();
        return;
    }
    if (best != live_.get()) {
        // A new rig takes over: blend from the picture this camera showed last (a cut the first time,
        // and for a new camera: a scene's rig does not sweep in from where the scene before left off).
        live_.reset(best);
        const bool sameCamera = hasShot_ && shotCamera_ && shotCamera_.get() == Camera::main();
        blendTime_ = sameCamera ? std::max(0.0f, best->blendTime) : 0.0f;
        blendLeft_ = blendTime_;
        fromPosition_ = lastPosition_;
        fromRotation_ = lastRotation_;
        fromFov_ = lastFov_;
    } else if (blendLeft_ > 0.0f) {
        blendLeft_ = std::max(0.0f, blendLeft_ - dt);
    }
    const CameraRig::Shot& shot = best->shot();
    glm::vec3 position = shot.position;
    glm::quat rotation = shot.rotation;
    float fov = shot.fieldOfView;
    if (blendLeft_ > 0.0f && blendTime_ > 0.0f) {
        const float s = 1.0f - blendLeft_ / blendTime_;
        const float e = s * s * (3.0f - 2.0f * s);
        position = fromPosition_ + (position - fromPosition_) * e;
        rotation = maths::slerp(fromRotation_, rotation, e);
        fov = fromFov_ + (fov - fromFov_) * e;
    }
    lastPosition_ = position;
    lastRotation_ = rotation;
    lastFov_ = fov;
    hasShot_ = true;
    shotCamera_ = Camera::main();
    if (Camera* camera = shotCamera_.get()) {
        camera->transform().setPosition(position);
        camera->transform().setRotation(rotation);
        camera->fieldOfView = fov;
    }
}

} // namespace engine
