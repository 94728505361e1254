#include "engine/core/Time.h"

#include "engine/core/Clock.h"
#include "engine/core/Systems.h"

#include <algorithm>

namespace engine {

namespace {
Clock& clock() {
    return Systems::get<Clock>();
}
} // namespace

float Time::deltaTime() {
    const Clock& c = clock();
    return c.fixedStep ? fixedDeltaTime * (c.scale > 0 ? 1.0f : 0.0f) : static_cast<float>(c.frameDelta);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(clock().unscaledDelta);
}
float Time::time() {
    return static_cast<float>(clock().gameTime);
}
double Time::timePrecise() {
    return clock().gameTime;
}
float Time::unscaledTime() {
    return static_cast<float>(clock().unscaledTime);
}
double Time::unscaledTimePrecise() {
    return clock().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return clock().realTime;
}
float Time::timeScale() {
    return clock().scale;
}
void Time::setTimeScale(float s) {
    clock().scale = std::max(0.0f, s);
}
int64_t Time::frameCount() {
    return clock().frames;
}
bool Time::inFixedStep() {
    return clock().fixedStep;
}

void Time::beginFrame(double delta, bool held) {
    Clock& c = clock();
    c.realDelta = delta;
    c.realTime += delta;
    c.unscaledDelta = held ? 0.0 : delta;
    c.unscaledTime += c.unscaledDelta;
    c.frameDelta = c.unscaledDelta * c.scale;
    c.gameTime += c.frameDelta;
    ++c.frames;
}

void Time::setInFixedStep(bool inStep) {
    clock().fixedStep = inStep;
}

} // namespace engine
