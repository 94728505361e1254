#pragma once
#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class Object;
} // namespace engine

// The music player kept across scene loads: menu music, gameplay music and the button click.
// The first player created wins; a later copy (another scene holding one) destroys its own object,
// so the music never restarts or doubles. Callers test `instance` first.
class QV_MangeMusic : public engine::Behaviour {
public:
    static inline engine::Ref<QV_MangeMusic> instance;

    engine::AudioClipRef btnMusic;                // the button click
    engine::Ref<engine::AudioSource> musicSource; // plays one-shot sounds
    engine::Ref<engine::Object> GamePlayMusic;    // holds the looping gameplay music; on = playing
    engine::Ref<engine::Object> GameMenuMusic;    // holds the looping menu music; on = playing

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void start() override;

    void playGameMenuMusic();
    void playGamePlayMusic();
    // Plays a clip once on musicSource.
    void btnclicksound_Onshot(const engine::AudioClip* clip);

    // The click every screen plays: btnMusic once, when a music player exists.
    static void playClick();
};
