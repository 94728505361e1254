#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A camera on its object: it looks along the object's +Z with the object's +Y up. The scene is drawn
// through the main camera. Projections use the current screen size (Input::screenSize()); viewport
// points run 0..1 from the bottom-left corner, screen points are pixels from there, and z is the
// distance in front of the camera.
class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the picture's height in world units
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float depth = 0.0f; // kept for scene files; only the main camera draws
    // Moves the picture by this much in the camera's own axes (x right, y up, z forward), on top of
    // any shake(): camera-effect scripts write it each frame.
    glm::vec3 shakeOffset{0.0f};

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The first live camera on an object tagged "MainCamera", else the first live camera; or null.
    static Camera* main();
    // Live cameras in the order they came alive.
    static const std::vector<Camera*>& allCameras();

    // Shakes the picture by up to `amplitude` world units, fading out over `seconds` of game time.
    // A new shake replaces a running one; amplitude 0 or seconds 0 stops it.
    void shake(float amplitude, float seconds);
    bool isShaking() const;
    // The offset the camera is moved by now (shake plus shakeOffset), in world space.
    glm::vec3 currentShake() const;

    // What the camera sees now, drawing into a picture of this many pixels.
    CameraView view(glm::vec2 pixelSize) const;
    CameraView view() const; // at the screen size

    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    CameraView::Ray viewportPointToRay(const glm::vec2& viewport) const;
    CameraView::Ray screenPointToRay(const glm::vec2& screen) const;

private:
    float shakeAmplitude_ = 0.0f;
    float shakeSeconds_ = 0.0f;
    float shakeStart_ = 0.0f;
};

} // namespace engine
