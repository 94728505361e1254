#pragma once

// Shares of a gap that the camera scripts close in one frame, so that their motion is the same at any
// frame rate and stands still while the game is paused (dt 0).
class Smoothing {
public:
    // A rate per second: 1 - e^(-rate dt) (nearly rate x dt for short frames).
    static float perSecond(float rate, float dt);
    // A share per frame of `frameSeconds`, carried over to a frame of dt seconds: 1 - (1 - share)^(dt /
    // frameSeconds).
    static float perFrame(float share, float frameSeconds, float dt);
};
