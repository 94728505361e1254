#pragma once

namespace engine {

// Built-in shapes (sizes in their own space):
//   Box      1 x 1 x 1, centred
//   Sphere   diameter 1, centred
//   Capsule  height 2 along Y, diameter 1, centred
//   Cylinder height 2 along Y, diameter 1, centred
//   Plane    10 x 10 on XZ, facing +Y
//   Quad     1 x 1 on XY, facing -Z (seen from a camera looking along +Z)
// None marks a model part that only groups or pivots its children.
enum class Primitive { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

} // namespace engine
