#pragma once
#include "engine/core/EnumNames.h"

namespace engine {

// Easing shapes of tweens: each maps progress 0..1 to 0..1 (Back and Elastic overshoot on the way).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // The tween's own curve (Tween::setEase(AnimationCurve)).
    Curve,
};

// The eased value of progress t (clamped to 0..1); exactly 0 at 0 and 1 at 1.
float ease(Ease shape, float t);

} // namespace engine

ENGINE_ENUM_NAMES(engine::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
                  "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InExpo",
                  "OutExpo", "InOutExpo", "InBack", "OutBack", "InOutBack", "InElastic", "OutElastic",
                  "InOutElastic", "InBounce", "OutBounce", "InOutBounce", "Curve");
