#pragma once
#include "engine/core/Component.h"

namespace engine {

class Collider;
class Transform;

// Marks the core object of a character: the object that stands for the whole character (its root, where
// the motor sits), whatever collider of it touched something.
class CoreObject : public Component {
public:
    // The core object's transform of the character a collider belongs to: the nearest CoreObject on the
    // collider's object or its parents; null when there is none.
    static Transform* find(const Collider& collider);
};

} // namespace engine
