#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class CameraRig;
class Fields;

// One stage of a camera rig: its body places the camera, its aim turns it, its noise shakes it.
class CameraStage {
public:
    virtual ~CameraStage() = default;
    virtual void fields(Fields& f) = 0;
    // Forgets what it kept from earlier frames (a rig that was forced to a pose, or came alive).
    virtual void reset() {}

    // The share of a gap that damping with this time closes in dt seconds: damping is the time to close
    // 99 % of it (0: at once). The same motion at any frame rate; nothing moves while dt is 0.
    static float damp(float damping, float dt);
};

// A stage that places the camera.
class CameraBody : public CameraStage {
public:
    // Where the camera goes from `position` (looking along `rotation`) this frame; `snap` skips damping.
    virtual glm::vec3 place(const CameraRig& rig, const glm::vec3& position, const glm::quat& rotation,
                            float dt, bool snap) = 0;
    // Where the body would have the camera now, before damping, from `position`: how far off the target
    // the camera wants to be.
    virtual glm::vec3 wanted(const CameraRig&, const glm::vec3& position) const { return position; }
};

} // namespace engine
