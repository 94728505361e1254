#pragma once
#include "engine/core/BoundEvent.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Graphic;

// A button: a touch that begins and ends on it clicks it; its click runs the scene's bindings and the
// listeners added at run time. Its target graphic is tinted while pressed or not interactable.
class Button final : public PointerTarget {
public:
    BoundEvent onClick;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void fields(Fields& f) override;
    void awake() override;
    void pointerUp(glm::vec2, bool inside) override;

    // Runs the click as a completed touch would.
    void click();
    Color tint() const;
};

} // namespace engine
