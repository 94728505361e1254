#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"

#include <vector>

namespace Talmereth {

// A curve of the wheel's rotation: progress (0..1) over normalised time (0..1), through keys of
// (time, value) in rising time, smooth between them without overshooting (monotone cubic). Without
// keys it is the straight line.
struct SpinCurve {
    std::vector<glm::vec2> keys;

    void fields(engine::Fields& f) { f("keys", keys); }

    float evaluate(float t) const;
};

} // namespace Talmereth
