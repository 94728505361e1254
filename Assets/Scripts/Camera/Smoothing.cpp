/*
 * Turns a smoothing speed into the fraction of a gap to close this frame, from 0 to 1.
 */
#include "Scripts/Camera/Smoothing.h"

#include <algorithm>
#include <cmath>

float Smoothing::perSecond(float rate, float dt) {
    if (rate <= 0.0f || dt <= 0.0f) return 0.0f;
    return 1.0f - std::exp(-rate * dt);
}

float Smoothing::perFrame(float share, float frameSeconds, float dt) {
    const float s = std::clamp(share, 0.0f, 1.0f);
    if (dt <= 0.0f || s <= 0.0f) return 0.0f;
    if (s >= 1.0f || frameSeconds <= 0.0f) return 1.0f;
    // A share of 0.1 per 1/60 s gives 1 - 0.9^2 = 0.19 over a 1/30 s frame.
    return 1.0f - std::pow(1.0f - s, dt / frameSeconds);
}
