/*
 * Compares the player's viewport position and downward speed with thresholds after each frame's
 * movement, and answers a breach with a coroutine that borrows the rig's damping. awake makes sure
 * the rig has a framing body, start finds the camera and the player, and lateUpdate takes the
 * measurements and launches the coroutine. The coroutine runs across frames and keeps reading
 * fallSpeed and isPlayerFalling, which lateUpdate refreshes meanwhile. refocusing_ stops a second
 * run from starting over the first, and found_ holds the damping to give back, so the two belong
 * together.
 */
#include "CameraPlayerFocus.h"

#include "CameraEffectsManager.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

ENGINE_COMPONENT(CameraPlayerFocus);

using engine::FollowBody;
using engine::FramingBody;
using engine::Time;

namespace {
constexpr float kStableSeconds = 0.5f;
constexpr float kRestoreSeconds = 0.5f;
constexpr float kQuickDamping = 0.5f;
constexpr float kFallingYDamping = 0.1f;
} // namespace

void CameraPlayerFocus::fields(engine::Fields& f) {
    f("playerTransform", playerTransform);
    f("edgeThreshold", edgeThreshold);
    f("speedThreshold", speedThreshold);
    f("quickFollowSpeed", quickFollowSpeed);
    f("enforceScreenBoundaries", enforceScreenBoundaries);
    f("screenBoundaryPadding", screenBoundaryPadding);
}

void CameraPlayerFocus::awake() {
    effects_ = getComponent<CameraEffectsManager>();
    rig_ = getComponent<engine::CameraRig>();
    // The effects manager's rig is a fallback for when this object carries no rig of its own.
    if (!rig_ && effects_) rig_ = effects_->virtualCamera;
    engine::CameraRig* rig = rig_.get();
    if (!rig || rig->stage<FramingBody>()) return;
    engine::Log::warning(std::string("CameraPlayerFocus on ")
                             .append(object().path())
                             .append(": no framing body found on the virtual camera; adding one to it"));
    glm::vec3 offset(0.0f);
    if (auto* follow = rig->stage<FollowBody>()) {
        // The offset is copied out before the follow body that holds it is removed.
        offset = follow->followOffset;
        rig->removeStage<FollowBody>();
    }
    auto* framing = rig->addStage<FramingBody>();
    // The squared length is compared, so offsets shorter than 0.00001 count as zero and leave the
    // framing body's defaults alone. An offset of (0, 3, -4) gives a camera distance of 5, so the
    // camera stays as far away as it was; the direction of the offset is not carried over.
    if (glm::dot(offset, offset) >= 1e-10f) {
        framing->cameraDistance = glm::length(offset);
        framing->trackedObjectOffset = {0.0f, 1.0f, 0.0f};
    }
}

void CameraPlayerFocus::start() {
    mainCamera_ = engine::Camera::main();
    if (!mainCamera_)
        engine::Log::warning(std::string("CameraPlayerFocus on ")
                                 .append(object().path())
                                 .append(": no main camera (tagged \"MainCamera\"); the player is not kept "
                                         "in view"));
    if (!playerTransform) {
        playerTransform = engine::Object::findWithTag("Player");
        // Set even when the lookup finds nothing; lateUpdate tests playerTransform as well before
        // it relies on this flag.
        playerByTag_ = true;
    }
    if (!playerTransform) {
        engine::Log::error(std::string("CameraPlayerFocus on ")
                               .append(object().path())
                               .append(": no player transform is assigned and no object with the \"Player\" "
                                       "tag was found"));
        return;
    }
    if (!rig_)
        engine::Log::warning(std::string("CameraPlayerFocus on ")
                                 .append(object().path())
                                 .append(": no virtual camera on this object or its effects manager"));
    // Seeds the speed measurement. Left at the origin, a player starting at y = -20 would look as
    // if it had dropped 20 units in the first frame.
    lastPlayerPosition = playerTransform->transform().position();
}

void CameraPlayerFocus::lateUpdate() {
    // A player found by its tag that was switched off (a character swapped for another): the one
    // tagged now takes its place.
    if (playerByTag_ && playerTransform && !playerTransform->activeInHierarchy())
        if (engine::Object* now = engine::Object::findWithTag("Player")) {
            playerTransform = now;
            // Without this the height difference between the two characters would be read as
            // speed: 5 units lower at a frame time of 0.02 s would give a fall speed of 250.
            lastPlayerPosition = now->transform().position();
        }
    if (!playerTransform || !mainCamera_ || !rig_) return;
    const glm::vec3 p = playerTransform->transform().position();
    const float dt = Time::deltaTime();
    // A paused frame measures nothing: the player counts as not falling.
    fallSpeed = dt > 0.0f ? (lastPlayerPosition.y - p.y) / dt : 0.0f;
    lastPlayerPosition = p;
    // fallSpeed is positive downwards, so a rising player gives a negative value and does not
    // count as falling. A drop of 0.24 units in 0.02 s is 12 per second, above the default
    // threshold of 10.
    isPlayerFalling = fallSpeed > speedThreshold;
    const bool nearEdge = IsPlayerNearScreenEdge();
    if ((nearEdge || isPlayerFalling) && !refocusing_) startSequence(EmergencyFocusPlayer());
}

bool CameraPlayerFocus::IsPlayerNearScreenEdge() const {
    if (!playerTransform || !mainCamera_) return false;
    const glm::vec3 p = mainCamera_->worldToViewportPoint(playerTransform->transform().position());
    // Viewport coordinates run from 0 to 1 across the screen, so the default threshold of 0.15
    // leaves 0.15 to 0.85 as the calm area on both axes.
    return p.x < edgeThreshold || p.x > 1.0f - edgeThreshold || p.y < edgeThreshold ||
           p.y > 1.0f - edgeThreshold;
}

// Finds the world point where the player would sit on the padded border, then moves the rig's
// object by a share of the gap from there to the player. With a padding of 0.05, a player at
// viewport x = 1.02 is clamped to 0.95 and the camera moves towards the player's side. The z of
// the viewport point is left as it came, since the conversion back needs it.
void CameraPlayerFocus::EnforcePlayerOnScreen() {
    if (!playerTransform || !mainCamera_ || !rig_) return;
    const glm::vec3 player = playerTransform->transform().position();
    glm::vec3 p = mainCamera_->worldToViewportPoint(player);
    const float lo = screenBoundaryPadding, hi = 1.0f - screenBoundaryPadding;
    bool outside = false;
    for (int axis = 0; axis < 2; ++axis) {
        if (p[axis] < lo) {
            p[axis] = lo;
            outside = true;
        } else if (p[axis] > hi) {
            p[axis] = hi;
            outside = true;
        }
    }
    if (!outside) return;
    const glm::vec3 w = mainCamera_->viewportToWorldPoint(p);
    engine::Transform& camera = rig_->object().transform();
    const float k = engine::maths::easeShare(quickFollowSpeed, Time::deltaTime());
    camera.setPosition(camera.position() + k * (player - w));
}

engine::Sequence CameraPlayerFocus::EmergencyFocusPlayer() {
    engine::CameraRig* rig = rig_.get();
    FramingBody* body = rig ? rig->stage<FramingBody>() : nullptr;
    // Leaves before refocusing_ is set; otherwise the flag would stay true and block later
    // refocuses.
    if (!body) co_return;
    refocusing_ = true;
    // Must be read before the quick values are written, or the restore would bring back those
    // instead of the rig's own damping.
    found_ = glm::vec3(body->xDamping, body->yDamping, body->zDamping);
    body->xDamping = body->yDamping = body->zDamping = kQuickDamping;
    // With the default threshold of 10, a fall faster than 15 gets the still smaller vertical
    // damping.
    if (isPlayerFalling && fallSpeed > speedThreshold * 1.5f) body->yDamping = kFallingYDamping;
    rig->forceCameraPosition(rig->object().transform().position(), rig->object().transform().rotation());

    for (float steady = 0.0f;;) {
        // The limit for calm is lower than the one that starts a refocus, 7 against 10 by default,
        // so a speed hovering around the threshold does not end it. One unsteady frame sets the
        // count back to zero.
        if (fallSpeed > speedThreshold * 0.7f || IsPlayerNearScreenEdge())
            steady = 0.0f;
        else
            steady += Time::deltaTime();
        if (enforceScreenBoundaries) EnforcePlayerOnScreen();
        if (steady >= kStableSeconds) break;
        co_await engine::NextFrame{};
    }
    // The rig and its body are looked up again each frame: the scene may have changed them meanwhile.
    for (float elapsed = 0.0f; elapsed < kRestoreSeconds;) {
        rig = rig_.get();
        body = rig ? rig->stage<FramingBody>() : nullptr;
        if (!body) break;
        const float r = std::clamp(elapsed / kRestoreSeconds, 0.0f, 1.0f);
        // The vertical blend starts from the falling value while the player falls. Halfway
        // through, a found damping of 2 gives 1.25 from a start of 0.5, or 1.05 from a start of
        // 0.1.
        const float b = isPlayerFalling ? kFallingYDamping : kQuickDamping;
        body->xDamping = kQuickDamping + r * (found_.x - kQuickDamping);
        body->yDamping = b + r * (found_.y - b);
        body->zDamping = kQuickDamping + r * (found_.z - kQuickDamping);
        elapsed += Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop's last step is still short of the full blend, so the exact values are written here.
    // This also clears refocusing_ when the body has gone and the loop was left early.
    restoreDamping();
}

// found_ is zero before the first refocus and out of date between two, so it is written back only
// while one is running.
void CameraPlayerFocus::onDisable() {
    // A refocus cut short by the object switching off still gives the damping back.
    if (refocusing_) restoreDamping();
}

void CameraPlayerFocus::restoreDamping() {
    engine::CameraRig* rig = rig_.get();
    if (FramingBody* body = rig ? rig->stage<FramingBody>() : nullptr) {
        body->xDamping = found_.x;
        body->yDamping = found_.y;
        body->zDamping = found_.z;
    }
    refocusing_ = false;
}
