#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

class RectTransform;

// A widget that draws in its rect transform and can catch touches (raycastTarget).
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void fields(Fields& f) override;
    RectTransform* rectTransform() const;
    // The colour drawn: this colour, tinted by a button whose target graphic this is.
    Color drawColor() const;
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
};

} // namespace engine
