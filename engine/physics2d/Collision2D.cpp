/*
 * Reaches the other object through its collider, testing the reference first so that a collider
 * already gone yields null.
 */
#include "engine/physics2d/Collision2D.h"

#include "engine/core/Object.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

Object* Collision2D::gameObject() const {
    return collider ? &collider->object() : nullptr;
}

} // namespace engine
