/*
 * Tests whether an object's own motor lists this tag; parents aren't searched.
 */
#include "engine/motor/MotorTag.h"

#include "engine/core/Object.h"
#include "engine/motor/CharacterMotor.h"

#include <algorithm>

namespace engine {

bool MotorTag::carriedBy(const Object& object) const {
    // Keeps an empty entry in Tags from matching.
    if (!*this) return false;
    const CharacterMotor* motor = object.getComponent<CharacterMotor>();
    return motor && std::find(motor->Tags.begin(), motor->Tags.end(), *this) != motor->Tags.end();
}

} // namespace engine
