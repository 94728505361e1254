/*
 * Maps sound requests to fixed positions in audioSource, so the order of that list in the scene
 * matters: 0 and 1 are music, 2 the end sound, 3 the button, 4 the boost. An empty position is
 * logged and skipped. At the end two sequences run side by side, one fading the second music out
 * and the other fading the end sound in.
 */
#include "Tovin_Characters/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

ENGINE_COMPONENT(SoundManager);

void SoundManager::fields(engine::Fields& f) {
    f("audioSource", audioSource);
}

void SoundManager::ops(engine::Ops& o) {
    o("PlayBGMusicOne", &SoundManager::PlayBGMusicOne);
    o("PlayerBGMusicTwo", &SoundManager::PlayerBGMusicTwo);
    o("PlayButtonPressedSound", &SoundManager::PlayButtonPressedSound);
    o("PlayBoostSound", &SoundManager::PlayBoostSound);
    o("PlayEndSound", &SoundManager::PlayEndSound);
}

void SoundManager::awake() {
    if (!Instance) Instance = this;
}

engine::AudioSource* SoundManager::slot(size_t index) const {
    if (index < audioSource.size() && audioSource[index]) return audioSource[index].get();
    engine::Log::warning(std::string("SoundManager: no sound in slot ").append(std::to_string(index)));
    return nullptr;
}

void SoundManager::play(size_t index) {
    if (auto* s = slot(index)) s->play();
}

void SoundManager::PlayBGMusicOne() {
    play(0);
}
void SoundManager::PlayerBGMusicTwo() {
    play(1);
}
void SoundManager::PlayButtonPressedSound() {
    play(3);
}
void SoundManager::PlayBoostSound() {
    play(4);
}

void SoundManager::PlayEndSound() {
    // Read directly and not through slot, so a missing second track gives no warning; it needs a
    // fade only while it plays.
    if (auto* second = audioSource.size() > 1 ? audioSource[1].get() : nullptr; second && second->isPlaying())
        startSequence(LowerVolume(second));
    if (auto* end = slot(2)) startSequence(IncreaseVolume(end));
}

float SoundManager::fadeStep(float dt) {
    // Makes the fade independent of the frame rate. A frame of 1/60 s has exponent 1 and gives
    // exactly kFadeShare; one of 1/30 s has exponent 2 and covers as much as two short frames. A
    // step of 0 gives 0, so the fade waits.
    return 1.0f - std::pow(1.0f - kFadeShare, dt * 60.0f);
}

engine::Sequence SoundManager::LowerVolume(engine::Ref<engine::AudioSource> source) {
    // Each step removes a share of what is left and never reaches zero, hence the cut at 0.02. The
    // source is tested again after every frame because it may be gone by then.
    while (source && source->volume > 0.02f) {
        source->volume -= source->volume * fadeStep(engine::Time::deltaTime());
        co_await engine::NextFrame{};
    }
    if (source) source->stop();
}

engine::Sequence SoundManager::IncreaseVolume(engine::Ref<engine::AudioSource> source) {
    if (!source) co_return;
    source->play();
    // The fade ends at full volume once it is within 0.01 of it.
    while (source && source->volume < 0.99f) {
        // Closes a share of the gap to 1, starting from the volume the source already has, so the
        // steps shrink as it nears full.
        source->volume += (1.0f - source->volume) * fadeStep(engine::Time::deltaTime());
        co_await engine::NextFrame{};
    }
    if (source) source->volume = 1.0f;
}
