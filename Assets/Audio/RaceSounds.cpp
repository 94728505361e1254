/*
 * Synthesises the running loop and the booster sound from a few tones each, and registers both
 * makers by name during static initialisation. The tones overlay one another by start time within
 * a clip of fixed length.
 */
#include "Audio/RaceSounds.h"

#include "engine/audio/ClipLibrary.h"

using engine::AudioClip;
using engine::Tone;
using engine::Wave;

namespace {
const bool registered = engine::ClipLibrary::registerMaker("Footsteps", &RaceSounds::footsteps) &&
                        engine::ClipLibrary::registerMaker("Boost", &RaceSounds::boost);
} // namespace

AudioClip RaceSounds::footsteps() {
    // Four soft thuds a second: two strides of a runner.
    Tone steps[4];
    // Fills the whole array, since synth is given all of it. Even steps begin at 120 and odd ones
    // at 140, so the two feet sound slightly different.
    for (int i = 0; i < 4; ++i)
        steps[i] = {.start = 0.25f * static_cast<float>(i),
                    .duration = 0.07f,
                    .frequency = i % 2 ? 140.0f : 120.0f,
                    .frequencyEnd = 60.0f,
                    .volume = 0.22f,
                    .wave = Wave::Noise,
                    .attack = 0.003f,
                    .release = 0.04f,
                    .decay = 30.0f};
    // The last step starts at 0.75 s, so a length of 1 s keeps the spacing at 0.25 s when the clip
    // repeats.
    return AudioClip::synth("Footsteps", 1.0f, steps);
}

AudioClip RaceSounds::boost() {
    // Both layers start together and rise: noise for the rush of air, and a quieter square wave
    // that gives it a pitch.
    const Tone rush[] = {{.duration = 0.5f,
                          .frequency = 300.0f,
                          .frequencyEnd = 1400.0f,
                          .volume = 0.3f,
                          .wave = Wave::Noise,
                          .attack = 0.05f,
                          .release = 0.25f},
                         {.duration = 0.4f,
                          .frequency = 220.0f,
                          .frequencyEnd = 660.0f,
                          .volume = 0.15f,
                          .wave = Wave::Square,
                          .release = 0.2f,
                          .decay = 3.0f}};
    return AudioClip::synth("Boost", 0.55f, rush);
}
