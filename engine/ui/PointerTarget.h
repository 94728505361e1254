#pragma once
#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

namespace engine {

// A widget that takes touches: buttons, sliders, input fields, the joystick. A touch that lands on a
// graphic goes to the nearest pointer target at or above it; one that is not interactable swallows it.
class PointerTarget : public Behaviour {
public:
    bool interactable = true;

    // Positions are in canvas units.
    virtual void pointerDown(glm::vec2) {}
    virtual void pointerDrag(glm::vec2) {}
    virtual void pointerUp(glm::vec2, bool /*inside*/) {}

    bool pressed() const { return pressed_; }

private:
    friend class UiEvents;
    bool pressed_ = false;
};

} // namespace engine
