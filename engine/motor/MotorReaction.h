#pragma once
#include "engine/core/Component.h"

#include <typeindex>

namespace engine {

// A reaction of the character controller: something a zone (or game code) asks to happen, with the
// component that caused it (the reactor: for a zone, the character's collider that entered it).
// Reactions sit on scene objects and are listed by the zones that run them.
class MotorReaction : public Component {
public:
    // Runs the reaction; false when it could not do all it should.
    virtual bool _TryReact(Component& reactor) = 0;
    // The kind of component it reacts with.
    virtual std::type_index ReactionType() const = 0;
};

} // namespace engine
