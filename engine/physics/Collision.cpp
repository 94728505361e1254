/*
 * Finds the other side's object and transform through the collider reference, which must be tested
 * before use.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

Object* Collision::gameObject() const {
    return collider ? &collider->object() : nullptr;
}

Transform* Collision::transform() const {
    return collider ? &collider->transform() : nullptr;
}

} // namespace engine
