/*
 * Holds a mode's settings and looks up its abilities by their Index, not by list position.
 */
#include "engine/motor/MotorMode.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(MotorMode);

const MotorAbility* MotorMode::ability(int index) const {
    // With duplicate indices the first in the list wins.
    for (const MotorAbility& a : Abilities)
        if (a.Index == index) return &a;
    return nullptr;
}

void MotorMode::fields(Fields& f) {
    f("ID", ID);
    f("Input", Input);
    f("Abilities", Abilities);
    f("ActiveAbility", ActiveAbility);
    f("ExitAnimation", ExitAnimation);
}

} // namespace engine
