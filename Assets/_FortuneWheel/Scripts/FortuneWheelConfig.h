#pragma once
#include "_FortuneWheel/Scripts/DotSprite.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/AnimationCurve.h"

#include <string>
#include <vector>

namespace Talmereth {

// The prize wheel's settings: the prize code of each segment (99 a character, 199 a free spin, 1 the
// duck, any other value coins), the picture shown for each, the tick, the spin's turns, length and
// curve, and the rim lights' off and on looks.
class FortuneWheelConfig : public engine::Behaviour {
public:
    std::vector<int> prizes = {100, 99, 250, 1, 500, 199, 50, 1000};
    // The picture of each segment, shown as the prize picture while it is under the pointer.
    std::vector<engine::Ref<engine::SpriteRenderer>> Images_prize =
        std::vector<engine::Ref<engine::SpriteRenderer>>(8);
    engine::AudioClipRef tingSound;
    int speedMultiplier = 5;                                            // full turns added to every spin
    int duration = 5;                                                   // seconds
    std::vector<DotSprite> illuminatiDots = {DotSprite{}, DotSprite{}}; // 0: light off, 1: light on
    // The rotation's progress (0..1) over its normalised time (0..1); a straight line unless the scene
    // gives keys.
    engine::AnimationCurve animationCurve = engine::AnimationCurve::linear(0, 0, 1, 1);

    void fields(engine::Fields& f) override;

    // The config of the scene (the first one, switched on or not); null when there is none.
    static FortuneWheelConfig* instance();
    // A number with thousands separators and no decimals: 1700 is "1,700".
    static std::string GetValueFormated(int value);

private:
    static inline engine::Ref<FortuneWheelConfig> instance_;
};

} // namespace Talmereth
