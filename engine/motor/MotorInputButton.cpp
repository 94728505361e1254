/*
 * Maps the scene name "Button" to the member Target.
 */
#include "engine/motor/MotorInputButton.h"

#include "engine/core/Fields.h"
#include "engine/ui/Button.h"

namespace engine {

void MotorInputButton::fields(Fields& f) {
    f("Input", Input);
    f("Button", Target);
}

} // namespace engine
