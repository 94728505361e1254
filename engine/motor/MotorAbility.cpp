/*
 * Loads an ability's settings and refuses index 0 and bad durations.
 */
#include "engine/motor/MotorAbility.h"

#include "engine/core/Fields.h"

namespace engine {

void MotorAbility::fields(Fields& f) {
    f("Index", Index);
    f("Name", Name);
    f("Animation", Animation);
    f("Duration", Duration);
    if (f.reading() && Index == 0) f.fail("ability 0 is reserved: it means \"no ability\"");
    // Written as a negated comparison so that NaN fails too.
    if (f.reading() && !(Duration >= 0.0f)) f.fail("an ability's duration is 0 or more seconds");
}

} // namespace engine
