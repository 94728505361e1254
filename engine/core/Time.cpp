#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
double gameTime = 0.0;
double realTime = 0.0;
double frameDelta = 0.0;
double realDelta = 0.0;
float scale = 1.0f;
int64_t frames = 0;
bool fixedStep = false;
} // namespace

float Time::deltaTime() {
    return fixedStep ? fixedDeltaTime * (scale > 0 ? 1.0f : 0.0f) : static_cast<float>(frameDelta);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(realDelta);
}
float Time::time() {
    return static_cast<float>(gameTime);
}
double Time::timePrecise() {
    return gameTime;
}
float Time::unscaledTime() {
    return static_cast<float>(realTime);
}
double Time::realtimeSinceStartup() {
    return realTime;
}
float Time::timeScale() {
    return scale;
}
void Time::setTimeScale(float s) {
    scale = std::max(0.0f, s);
}
int64_t Time::frameCount() {
    return frames;
}
bool Time::inFixedStep() {
    return fixedStep;
}

void Time::beginFrame(double delta) {
    realDelta = delta;
    frameDelta = delta * scale;
    realTime += delta;
    gameTime += frameDelta;
    ++frames;
}

void Time::setInFixedStep(bool inStep) {
    fixedStep = inStep;
}

void Time::reset() {
    gameTime = realTime = frameDelta = realDelta = 0.0;
    scale = 1.0f;
    frames = 0;
    fixedStep = false;
}

} // namespace engine
