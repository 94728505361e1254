/*
 * Waits for a touch by an object tagged "Player" and chooses the reward by the name of its own
 * object. taken_ is never cleared, so one component rewards at most once. Sounds and particles are
 * both templates that spawn places in the scene.
 */
#include "Tovin_Characters/HeartPlus.h"

#include "QV_AllData/QV_HiddenData.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(HeartPlus);

namespace {
constexpr int kHeartCoins = 10;
}

void HeartPlus::fields(engine::Fields& f) {
    f("Heart", Heart);
    f("Plus", Plus);
    f("hEARTPARTICLE", hEARTPARTICLE);
    f("healthpANEL", healthpANEL);
    f("CameraSpwnParticlePosl", CameraSpwnParticlePosl);
    f("plus10text", plus10text);
    f("coinsSound", coinsSound);
    f("HeartSound", HeartSound);
}

void HeartPlus::spawn(const engine::TemplateRef& effect) const {
    if (!effect) return;
    // Without a camera point the effect appears at the pickup itself.
    const glm::vec3 at =
        CameraSpwnParticlePosl ? CameraSpwnParticlePosl->transform().position() : transform().position();
    effect->instantiate(at, glm::quat(1, 0, 0, 0));
}

void HeartPlus::onTriggerEnter(engine::Collider& other) {
    if (taken_ || other.object().tag != "Player") return;
    // The name must match exactly: an object called "Heart (1)" fits neither branch and stays
    // untaken.
    if (object().name == "Heart") {
        // Set first, because Heart is a separate reference that may be unset or name another
        // object; the flag alone stops a second payment.
        taken_ = true;
        spawn(HeartSound);
        spawn(hEARTPARTICLE);
        QV_HiddenData::instance.addCoins(kHeartCoins);
        engine::setActiveIfPresent(plus10text, true);
        if (Heart) engine::Object::destroy(Heart.get());
    } else if (object().name == "Plus") {
        taken_ = true;
        spawn(coinsSound);
        if (Plus) engine::Object::destroy(Plus.get());
        if (!healthpANEL) {
            // Without its panel nothing would let the game go on: the pickup does not hold it.
            engine::Log::error("HeartPlus on \"" + object().path() + "\": no health panel (healthpANEL)");
            return;
        }
        // The panel is shown before time stops, since the way back to a running game leads through
        // it.
        healthpANEL->setActive(true);
        engine::Time::setTimeScale(0.0f);
    }
}
