#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// What a camera sees: placement, lens and the size of the picture it draws into. Pure maths, no GL.
// The camera looks along its +Z with +Y up (+X to the right of the picture).
// Viewport coordinates run 0..1 from the picture's bottom-left corner; screen coordinates are the same
// in pixels (origin bottom-left). Depth (z) is the distance in front of the camera along its forward
// axis, in world units; points behind the camera get a negative z.
struct CameraView {
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length

        glm::vec3 point(float distance) const { return origin + direction * distance; }
    };

    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the picture's height in world units
    glm::vec2 pixelSize{1280.0f, 720.0f};

    float aspect() const { return pixelSize.y > 0.0f ? pixelSize.x / pixelSize.y : 1.0f; }
    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
    glm::vec3 right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }

    glm::mat4 view() const;
    glm::mat4 projection() const;
    glm::mat4 viewProjection() const { return projection() * view(); }

    glm::vec3 worldToViewport(const glm::vec3& world) const;
    glm::vec3 viewportToWorld(const glm::vec3& viewport) const;
    glm::vec3 worldToScreen(const glm::vec3& world) const;
    glm::vec3 screenToWorld(const glm::vec3& screen) const;
    // A ray from the near plane through a viewport point (or a screen pixel).
    Ray viewportToRay(const glm::vec2& viewport) const;
    Ray screenToRay(const glm::vec2& screen) const;
};

} // namespace engine
