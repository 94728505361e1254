/*
 * Writes two loops as lists of tones on a grid of four chords, two seconds each, and has
 * AudioClip::synth render them. The makers are registered by name during static initialisation. In
 * both loops the last tone's duration ends just before the 8 second mark, so no note runs over the
 * point where the loop starts again.
 */
#include "Audio/GameMusic.h"

#include "engine/audio/ClipLibrary.h"

#include <vector>

using engine::AudioClip;
using engine::Tone;
using engine::Wave;

namespace {

float note(int midi) {
    return AudioClip::noteFrequency(midi);
}

// Four chords (MIDI notes of the triads) of two seconds each; the loops walk their arpeggios.
constexpr int kMenuChords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}; // C Am F G
constexpr int kGameChords[4][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}; // Am F C G

// With && the second maker is registered only if the first registration returns true.
const bool registered = engine::ClipLibrary::registerMaker("MenuMusic", &GameMusic::menuMusic) &&
                        engine::ClipLibrary::registerMaker("GameplayMusic", &GameMusic::gameplayMusic);

} // namespace

AudioClip GameMusic::menuMusic() {
    std::vector<Tone> tones;
    // Indices into the triad, walking up and back: for C this is 60, 64, 67, 64, each raised an
    // octave below.
    const int pattern[4] = {0, 1, 2, 1};
    for (int chord = 0; chord < 4; ++chord) {
        const auto& c = kMenuChords[chord];
        for (int step = 0; step < 4; ++step) {
            // Chord 2, step 3 starts at 2 * 2 + 3 * 0.5 = 5.5 s. The 0.48 s duration leaves a
            // small gap before the next step.
            float at = chord * 2.0f + step * 0.5f;
            tones.push_back({.start = at,
                             .duration = 0.48f,
                             .frequency = note(c[pattern[step]] + 12),
                             .volume = 0.22f,
                             .wave = Wave::Triangle,
                             .attack = 0.01f,
                             .release = 0.1f,
                             .decay = 2.0f});
        }
        // One held bass note under each chord, an octave below its root: 48 for C. It stops 0.05 s
        // before the next chord.
        tones.push_back({.start = chord * 2.0f,
                         .duration = 1.95f,
                         .frequency = note(c[0] - 12),
                         .volume = 0.3f,
                         .wave = Wave::Sine,
                         .attack = 0.02f,
                         .release = 0.3f,
                         .decay = 0.8f});
    }
    return AudioClip::synth("MenuMusic", 8.0f, tones);
}

AudioClip GameMusic::gameplayMusic() {
    std::vector<Tone> tones;
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3}; // 3 is the root an octave up
    for (int chord = 0; chord < 4; ++chord) {
        const auto& c = kGameChords[chord];
        for (int step = 0; step < 8; ++step) {
            float at = chord * 2.0f + step * 0.25f;
            // A triad has no entry 3, so that value must be caught before it is used as an index.
            // For Am it gives 57 + 12 = 69, and the lead is then raised another octave to 81.
            int lead = pattern[step] == 3 ? c[0] + 12 : c[pattern[step]];
            tones.push_back({.start = at,
                             .duration = 0.22f,
                             .frequency = note(lead + 12),
                             .volume = 0.12f,
                             .wave = Wave::Square,
                             .release = 0.05f,
                             .decay = 4.0f});
            // The bass jumps between two octaves and one octave below the root: for Am 33 on even
            // steps and 45 on odd ones.
            tones.push_back({.start = at,
                             .duration = 0.2f,
                             .frequency = note(c[0] - 24 + (step % 2) * 12),
                             .volume = 0.25f,
                             .wave = Wave::Triangle,
                             .release = 0.05f});
            // A very short burst of noise on each step keeps the beat, four times a second.
            tones.push_back({.start = at,
                             .duration = 0.03f,
                             .frequency = 9000.0f,
                             .volume = 0.06f,
                             .wave = Wave::Noise,
                             .attack = 0.001f,
                             .release = 0.02f});
        }
    }
    return AudioClip::synth("GameplayMusic", 8.0f, tones);
}
