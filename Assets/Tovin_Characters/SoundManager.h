#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <vector>

namespace engine {
class AudioSource;
}

// The race's sounds, in five slots: 0 and 1 the music tracks, 2 the end sound, 3 the button sound and
// 4 the boost sound. The end sound fades in while the second track fades out. Fades run per second of
// game time and end at their end volume.
class SoundManager : public engine::Behaviour {
public:
    static inline engine::Ref<SoundManager> Instance; // the first live one
    // A fade moves this share of the way to its end in a 60th of a second.
    static constexpr float kFadeShare = 0.01f;

    std::vector<engine::Ref<engine::AudioSource>> audioSource;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;

    void PlayBGMusicOne();
    void PlayerBGMusicTwo();
    void PlayButtonPressedSound();
    void PlayBoostSound();
    void PlayEndSound();

    engine::Sequence LowerVolume(engine::Ref<engine::AudioSource> source);
    engine::Sequence IncreaseVolume(engine::Ref<engine::AudioSource> source);

    // The share of the way to its target that a fade covers over `dt` seconds.
    static float fadeStep(float dt);

private:
    engine::AudioSource* slot(size_t index) const;
    void play(size_t index);
};
