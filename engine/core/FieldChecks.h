#pragma once
#include "engine/core/Fields.h"
#include "engine/core/SceneLimits.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace engine {

// Fails the scene load naming the field, for checks made after the field was read.
[[noreturn]] inline void failField(Fields& f, const char* field, const std::string& what) {
    if (f.context()) f.context()->fieldPath.emplace_back(field);
    f.fail(what);
}

// Reading a size (each part of it): fails the scene load unless it is a number from 0 to the largest
// size a scene may hold.
inline void checkSize(Fields& f, const char* field, std::initializer_list<float> parts) {
    if (!f.reading()) return;
    for (const float v : parts)
        if (!(v >= 0.0f && v <= SceneLimits::kMaxUnits))
            failField(f, field,
                      std::string(field) + " must be a number from 0 to " +
                          SceneLimits::text(SceneLimits::kMaxUnits));
}
inline void checkSize(Fields& f, const char* field, float value) {
    checkSize(f, field, {value});
}

// Reading a place (a centre, an offset, a point), each part of it: within the scene's bounds.
inline void checkPlace(Fields& f, const char* field, std::initializer_list<float> parts) {
    if (!f.reading()) return;
    for (const float v : parts)
        if (!(std::abs(v) <= SceneLimits::kMaxUnits))
            failField(f, field,
                      std::string(field) + " must lie within " + SceneLimits::text(SceneLimits::kMaxUnits) +
                          " units");
}

// Reading a mass: above 0 and at most the largest a scene may hold.
inline void checkMass(Fields& f, float mass) {
    if (f.reading() && !(mass > 0.0f && mass <= SceneLimits::kMaxMass))
        failField(f, "mass", "mass must be above 0 and at most " + SceneLimits::text(SceneLimits::kMaxMass));
}

} // namespace engine
