#include "engine/camera/EarthquakeEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace engine {

ENGINE_COMPONENT(EarthquakeEffect);

void EarthquakeEffect::fields(Fields& f) {
    f("amplitude", amplitude);
    f("frequency", frequency);
}

Camera* EarthquakeEffect::camera() const {
    if (auto* own = object().getComponentInParent<Camera>()) return own;
    return Camera::main();
}

void EarthquakeEffect::onEnable() {
    time_ = 0.0f;
}

void EarthquakeEffect::onDisable() {
    if (Camera* c = shaken_.get()) c->shakeOffset = glm::vec3(0.0f);
    shaken_.reset();
}

void EarthquakeEffect::update() {
    Camera* c = camera();
    if (!c) return;
    // The chosen camera can change between frames; the old one would otherwise keep its last
    // offset.
    if (shaken_.get() && shaken_.get() != c) shaken_->shakeOffset = glm::vec3(0.0f);
    shaken_.reset(c);
    time_ += Time::deltaTime();
    const float tau = 6.2831853f * frequency * time_;
    // Three waves of unrelated periods per axis: a rumble, not a wobble.
    const glm::vec3 n(std::sin(tau) * 0.6f + std::sin(tau * 2.37f + 1.1f) * 0.4f,
                      std::sin(tau * 1.13f + 2.0f) * 0.6f + std::sin(tau * 2.91f + 0.4f) * 0.4f,
                      std::sin(tau * 0.77f + 4.0f) * 0.3f);
    // The weights sum to 1 on X and Y and to 0.3 on Z, so no axis strays further than amplitude.
    c->shakeOffset = n * amplitude;
}

} // namespace engine
