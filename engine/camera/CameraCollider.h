#pragma once
#include "engine/camera/CameraStage.h"
#include "engine/core/LayerMask.h"

namespace engine {

// Keeps the camera out of solid geometry. After the body has placed the camera, the line of sight from
// the follow target (plus trackedObjectOffset) to the camera is tested against the colliders on
// `layers` (triggers never block): a collider across it pulls the camera in front of it, `clearance`
// short of its surface; a camera that still touches a collider within `clearance` (a wall beside the
// line) comes nearer the target until it is clear. It never comes nearer than minimumDistance: where a
// wall leaves less room than that, it is held in front of the wall and climbs until it is that far off.
// The body moves the camera back out, with its own damping, once the view is clear.
//
// A camera pulled in also climbs, so that it looks down past the target instead of at its back: the
// nearer it is pulled than the body wants it (down to minimumDistance), the higher, up to riseHeight
// above where it was pulled to. The climb eases in and out over riseDamping (seconds to close 99 % of
// the gap) and stops `clearance` short of anything above the camera or across its line of sight.
// The body goes on from the camera before the climb, so the climb never feeds back into its damping.
class CameraCollider : public CameraStage {
public:
    LayerMask layers = ~(1u << 2); // every layer but "Ignore Raycast"
    glm::vec3 trackedObjectOffset{0.0f, 1.0f, 0.0f};
    float clearance = 0.3f;
    float minimumDistance = 1.0f;
    float riseHeight = 0.0f; // metres; 0 keeps the camera on the line of sight
    float riseDamping = 0.5f;

    void fields(Fields& f) override;
    void reset() override;
    // Where the camera goes from `position` so that it sees the target; `position` when nothing blocks
    // and it has not been climbing. `wanted` is where the body would have it before damping.
    glm::vec3 resolve(const CameraRig& rig, const glm::vec3& position, const glm::vec3& wanted, float dt,
                      bool snap);
    // How far the last resolve raised the camera over the line of sight.
    const glm::vec3& lift() const { return lift_; }
    // How far ahead of its target a climbing camera looks (half as far as it climbed, on the level, away
    // from the camera), so that the way ahead comes into view while the target stays in the picture.
    const glm::vec3& lead() const { return lead_; }

private:
    // How far along `dir` from `from` (up to `length`) the camera sees the target and is clear.
    float reach(const glm::vec3& from, const glm::vec3& dir, float length) const;
    // How far the camera climbs from `at`: `height`, or at least `least`, short of what is above it and
    // so that it still sees `from` clear of everything (down to `least` at the lowest).
    float climb(const glm::vec3& from, const glm::vec3& at, float height, float least) const;

    float rise_ = 0.0f; // the eased climb before what is above cuts it short
    glm::vec3 lift_{0.0f};
    glm::vec3 lead_{0.0f};
};

} // namespace engine
