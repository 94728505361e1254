#pragma once
#include "engine/audio/AudioClip.h"

// The race's own sounds, synthesised and registered with the clip library under their names:
// "Footsteps" (a loop of running steps) and "Boost" (a rising rush for boosters).
class RaceSounds {
public:
    static engine::AudioClip footsteps();
    static engine::AudioClip boost();
};
