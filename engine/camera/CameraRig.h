#pragma once
#include "engine/camera/AimStage.h"
#include "engine/camera/CameraCollider.h"
#include "engine/camera/FollowBody.h"
#include "engine/camera/FramingBody.h"
#include "engine/camera/NoiseStage.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

// A rig's lens: the vertical field of view and the roll about the view (dutch angle), in degrees.
struct CameraLens {
    float fieldOfView = 60.0f;
    float dutch = 0.0f;
    void fields(Fields& f);
};

// A camera rig: it places and aims the scene's main camera from its own object. Each frame, after
// animation, its body (a FollowBody or a FramingBody) moves its object after the follow target, its
// collider keeps it out of solid geometry, its aim stage turns it toward the look-at target, and its
// noise stage shakes the picture; the lens gives the field of view and the dutch angle. A framing body
// frames by moving the camera alone: a rig with one keeps its rotation (its aim stage does not turn it,
// as turning would move the framed target and the two would chase each other round). The rig's object keeps
// the pose without noise and dutch, so game code may read or move it. Of the live rigs the one of highest
// priority (the last to come alive among equals) drives the camera, blending over its blendTime from the
// picture before when it takes over.
//
// A scene file gives the stages as records: "followBody" or "framingBody", "collider", "aim", "noise".
class CameraRig : public Component {
public:
    int priority = 10;
    Ref<Object> follow;
    Ref<Object> lookAt;
    CameraLens lens;
    float blendTime = 0.5f; // seconds to blend into this rig when it takes the camera over

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The stage of a kind (FollowBody, FramingBody, CameraCollider, AimStage, NoiseStage), or null.
    template <class T> T* stage() const;
    // Adds a stage of a kind, replacing the one in its place (a rig has one body: a new body replaces the
    // other); returns it.
    template <class T> T* addStage();
    // Removes the stage of a kind at once.
    template <class T> void removeStage();

    // Puts the rig at this pose, taken as its present state: no damping from before carries over.
    void forceCameraPosition(const glm::vec3& position, const glm::quat& rotation);
    // Moves the rig by a step, taken as its present state: after a target put elsewhere at once, the
    // camera keeps its place beside it instead of sweeping across the world after it.
    void shiftBy(const glm::vec3& step);

    // What the rig shows: the camera's position, rotation (with dutch and noise) and field of view.
    struct Shot {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        float fieldOfView = 60.0f;
    };
    const Shot& shot() const { return shot_; }
    // One frame of the rig (the camera rigs call it for every live rig).
    void step(float dt);
    uint64_t liveSince() const { return liveSince_; }

private:
    std::unique_ptr<CameraBody> body_;
    std::unique_ptr<CameraCollider> collider_;
    std::unique_ptr<AimStage> aim_;
    std::unique_ptr<NoiseStage> noise_;
    bool previousValid_ = false;
    Shot shot_;
    uint64_t liveSince_ = 0;
};

template <class T> T* CameraRig::stage() const {
    if constexpr (std::is_base_of_v<CameraBody, T>)
        return dynamic_cast<T*>(body_.get());
    else if constexpr (std::is_same_v<T, CameraCollider>)
        return collider_.get();
    else if constexpr (std::is_same_v<T, AimStage>)
        return aim_.get();
    else
        return noise_.get();
}

template <class T> T* CameraRig::addStage() {
    auto made = std::make_unique<T>();
    T* raw = made.get();
    if constexpr (std::is_base_of_v<CameraBody, T>)
        body_ = std::move(made);
    else if constexpr (std::is_same_v<T, CameraCollider>)
        collider_ = std::move(made);
    else if constexpr (std::is_same_v<T, AimStage>)
        aim_ = std::move(made);
    else
        noise_ = std::move(made);
    return raw;
}

template <class T> void CameraRig::removeStage() {
    if constexpr (std::is_base_of_v<CameraBody, T>) {
        if (dynamic_cast<T*>(body_.get())) body_.reset();
    } else if constexpr (std::is_same_v<T, CameraCollider>) {
        collider_.reset();
    } else if constexpr (std::is_same_v<T, AimStage>) {
        aim_.reset();
    } else {
        noise_.reset();
    }
}

} // namespace engine
