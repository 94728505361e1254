#pragma once
#include "engine/audio/AudioClip.h"

// The game's music, synthesised: two 8-second loops of four chords each, registered with the clip library
// as "MenuMusic" and "GameplayMusic".
class GameMusic {
public:
    static engine::AudioClip menuMusic();
    static engine::AudioClip gameplayMusic();
};
