#pragma once
#include "engine/audio/AudioClip.h"

// The game's short sounds, synthesised and registered with the clip library under their names: "Click"
// (buttons), "Tick", "Coin", "Jump", "Whoosh", "Win" and "Lose".
class SoundEffects {
public:
    static engine::AudioClip click();
    static engine::AudioClip tick();
    static engine::AudioClip coin();
    static engine::AudioClip jump();
    static engine::AudioClip whoosh();
    static engine::AudioClip win();
    static engine::AudioClip lose();
};
