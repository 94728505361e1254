/*
 * Turns a touch released on the button into a click event and chooses the tint that
 * Graphic::drawColor multiplies into the target graphic.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_COMPONENT(Button);

void Button::fields(Fields& f) {
    f("interactable", interactable);
    f("onClick", onClick);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
}

void Button::awake() {
    // A target that is already set is kept; this object's own graphic is only the fallback.
    if (!targetGraphic) targetGraphic = object().getComponent<Graphic>();
}

void Button::pointerUp(glm::vec2, bool inside) {
    if (inside && interactable && isActiveAndEnabled()) click();
}

// Does not test interactable; pointerUp does so before calling.
void Button::click() {
    onClick.invoke();
}

Color Button::tint() const {
    // Disabled wins over pressed.
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

} // namespace engine
