#include "engine/ui/Joystick.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(Joystick);

void Joystick::fields(Fields& f) {
    f("interactable", interactable);
    f("handleRange", handleRange);
    f("deadZone", deadZone);
    f("handle", handle);
}

void Joystick::pointerDown(glm::vec2 p) {
    pointerDrag(p);
}

void Joystick::pointerDrag(glm::vec2 p) {
    auto* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    const UiRect r = rt->rect();
    // The shorter side sets the radius, and the floor of 1 prevents division by zero. In a 200x100
    // rect the radius is 50, so a touch 30 units right of centre gives 0.6.
    const float radius = std::max(1.0f, std::min(r.width, r.height) * 0.5f);
    glm::vec2 d = (p - r.center()) / radius;
    // Touches outside the circle keep their direction at full strength.
    if (glm::length(d) > 1.0f) d = glm::normalize(d);
    input_ = glm::length(d) < deadZone ? glm::vec2(0.0f) : d;
}

void Joystick::pointerUp(glm::vec2, bool) {
    input_ = glm::vec2(0.0f);
}

float Joystick::Horizontal() const {
    return pressed() ? input_.x : std::clamp(Input::getAxis("Horizontal"), -1.0f, 1.0f);
}
float Joystick::Vertical() const {
    return pressed() ? input_.y : std::clamp(Input::getAxis("Vertical"), -1.0f, 1.0f);
}

void Joystick::lateUpdate() {
    if (!handle) return;
    auto* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    // The knob stays inside the ring: its centre travels the ring's radius less its own, and a push
    // past the rim (two keys held at once) goes no further than the rim.
    const UiRect r = rt->rect();
    const float knob = std::min(handle->sizeDelta.x, handle->sizeDelta.y) * 0.5f;
    const float radius = std::max(0.0f, std::min(r.width, r.height) * 0.5f - knob) * handleRange;
    glm::vec2 d = Direction();
    if (glm::length(d) > 1.0f) d = glm::normalize(d);
    handle->anchorMin = handle->anchorMax = glm::vec2(0.5f);
    handle->anchoredPosition = d * radius;
}

} // namespace engine
