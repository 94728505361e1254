/*
 * Builds the matrices for drawing and converts points between world, viewport and screen.
 * Conversions skip the matrices and work in camera space from the same lens values, which lets z
 * stay a plain distance. Screen versions only scale by the pixel size around the viewport ones.
 */
#include "engine/render/CameraView.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Half the picture's extent at a distance of 1 (perspective) or at any distance (orthographic).
glm::vec2 halfExtent(const CameraView& c) {
    // A 60 degree field of view gives tan(30°), about 0.577; at 16:9 the half width is about
    // 1.026.
    float h = c.orthographic ? c.orthographicSize : std::tan(glm::radians(c.fieldOfView) * 0.5f);
    return {h * c.aspect(), h};
}

} // namespace

glm::mat4 CameraView::view() const {
    // The inverse of the placement: move first, then turn back. A conjugate is an inverse only for
    // a unit quaternion, hence the normalize.
    return glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) *
           glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 CameraView::projection() const {
    if (orthographic) {
        glm::vec2 h = halfExtent(*this);
        return glm::orthoLH_NO(-h.x, h.x, -h.y, h.y, nearClip, farClip);
    }
    // LH fits the +Z forward axis; NO gives the -1..1 depth range OpenGL clips to.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 CameraView::worldToViewport(const glm::vec3& world) const {
    glm::vec3 local = glm::conjugate(glm::normalize(rotation)) * (world - position);
    glm::vec2 h = halfExtent(*this);
    glm::vec2 ndc = glm::vec2(local) / h;
    // The tiny divisor avoids dividing by zero in the camera's plane. Behind the camera z is
    // negative and mirrors x and y, so check z before using them.
    if (!orthographic) ndc /= std::abs(local.z) > 1e-12f ? local.z : 1e-12f;
    return {ndc * 0.5f + 0.5f, local.z};
}

glm::vec3 CameraView::viewportToWorld(const glm::vec3& viewport) const {
    glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    glm::vec2 xy = ndc * halfExtent(*this);
    if (!orthographic) xy *= viewport.z;
    return position + glm::normalize(rotation) * glm::vec3(xy, viewport.z);
}

glm::vec3 CameraView::worldToScreen(const glm::vec3& world) const {
    glm::vec3 v = worldToViewport(world);
    return {glm::vec2(v) * pixelSize, v.z};
}

glm::vec3 CameraView::screenToWorld(const glm::vec3& screen) const {
    return viewportToWorld({glm::vec2(screen) / pixelSize, screen.z});
}

CameraView::Ray CameraView::viewportToRay(const glm::vec2& viewport) const {
    glm::vec3 origin = viewportToWorld({viewport, nearClip});
    // Perspective rays fan out from the camera's position, which needs nearClip above 0: at 0 the
    // difference would have no length to normalize.
    glm::vec3 direction = orthographic ? forward() : glm::normalize(origin - position);
    return {origin, direction};
}

CameraView::Ray CameraView::screenToRay(const glm::vec2& screen) const {
    return viewportToRay(screen / pixelSize);
}

} // namespace engine
