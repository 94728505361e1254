#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

// The on-screen touch joystick: dragging from its centre gives two axes in -1..1 (zero inside the
// dead zone). With no touch on it, it follows the "Horizontal" and "Vertical" axes, so keys and scripts
// steer through it too.
class Joystick : public PointerTarget {
public:
    float handleRange = 1.0f; // fraction of the way to the rim the handle may travel (it stays inside)
    float deadZone = 0.0f;
    Ref<RectTransform> handle;

    void fields(Fields& f) override;
    void lateUpdate() override;

    float Horizontal() const;
    float Vertical() const;
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }

    void pointerDown(glm::vec2 p) override;
    void pointerDrag(glm::vec2 p) override;
    void pointerUp(glm::vec2, bool) override;

private:
    glm::vec2 input_{0.0f};
};

} // namespace engine
