#pragma once
#include "engine/core/EnumNames.h"

namespace engine {

// The shapes scene files name: the built-in shapes (sizes as in Primitive.h) and the composed models
// (MeshFactory's runner, bird, vehicle, ambulance). Custom: a model its owner gives, such as a character
// rig's.
enum class MeshShape {
    Box,
    Sphere,
    Capsule,
    Cylinder,
    Plane,
    Quad,
    Runner,
    Bird,
    Vehicle,
    Ambulance,
    Custom
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::MeshShape, "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Runner",
                  "Bird", "Vehicle", "Ambulance", "Custom");
