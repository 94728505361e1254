#pragma once
#include <string>

namespace engine {

// The bounds a scene file (or a template it places) may not pass. No level comes near them; a file
// over one fails its load with a message naming the file and what is over.
struct SceneLimits {
    // Objects nested inside one another, counting the templates they place: a template's object is one
    // level inside the object that places it.
    static constexpr int kMaxDepth = 128;
    // Objects built by one load, with those its templates place.
    static constexpr int kMaxObjects = 50000;
    // Rigid bodies and character controllers (3D and 2D) built by one load.
    static constexpr int kMaxBodies = 512;
    // Colliders (3D and 2D) built by one load.
    static constexpr int kMaxColliders = 20000;
    // Positions, sizes and scales, in units: every level lies well inside a million of them.
    static constexpr float kMaxUnits = 1e6f;
    // Masses.
    static constexpr float kMaxMass = 1e6f;

    // A bound as the load errors write it ("1000000").
    static std::string text(float bound) { return std::to_string(static_cast<long long>(bound)); }
};

} // namespace engine
