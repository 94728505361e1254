#include "Tovin_Characters/Coins_Collect.h"

#include "QV_AllData/QV_HiddenData.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(Coins_Collect);

namespace {
constexpr int kCoins = 5;
constexpr float kGoneAfter = 3.0f;
} // namespace

void Coins_Collect::ops(engine::Ops& o) {
    o("ss", &Coins_Collect::ss);
}

void Coins_Collect::onTriggerEnter(engine::Collider& other) {
    if (taken_ || other.object().tag != "Player") return;
    taken_ = true;
    if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
    QV_HiddenData::instance.addCoins(kCoins);
    transform().setLocalScale(glm::vec3(0.0f));
    invoke("ss", kGoneAfter);
}

void Coins_Collect::ss() {
    engine::Object::destroy(&object());
}
