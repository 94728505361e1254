#pragma once
#include "engine/core/Component.h"
#include "engine/motor/ModeKey.h"
#include "engine/motor/MotorAbility.h"

#include <string>
#include <vector>

namespace engine {

// A mode of the character controller: an action played on top of the states (waving, dancing), one of
// its abilities at a time. While a mode plays the character stands still; it ends after the ability's
// duration or when interrupted. The motor finds its modes on its object and below.
//
// Scene fields: "ID" (the mode key), "Input" (the motor input that plays it on the ground; "" for
// zones and code only), "Abilities" (records: "Index", "Name", "Animation", "Duration"),
// "ActiveAbility" (the ability it plays when none is asked for), "ExitAnimation" (the animator state
// faded back to at its end).
class MotorMode : public Component {
public:
    ModeKey ID;
    std::string Input;
    std::vector<MotorAbility> Abilities;
    int ActiveAbility = 1;
    std::string ExitAnimation = "Move";

    const std::string& Name() const { return ID.name(); }
    // The ability of that index, or null.
    const MotorAbility* ability(int index) const;

    void fields(Fields& f) override;
};

} // namespace engine
