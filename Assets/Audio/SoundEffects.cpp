/*
 * Describes each effect as a short list of tones and has AudioClip::synth render it at a fixed
 * length slightly longer than its last tone. The makers are registered by name during static
 * initialisation. Melodic effects take their pitches from MIDI note numbers, the others give
 * frequencies directly.
 */
#include "Audio/SoundEffects.h"

#include "engine/audio/ClipLibrary.h"

#include <vector>

using engine::AudioClip;
using engine::ClipLibrary;
using engine::Tone;
using engine::Wave;

namespace {

float note(int midi) {
    return AudioClip::noteFrequency(midi);
}

// The chain stops at the first registration that returns false, and the makers after it are then
// not registered.
const bool registered = ClipLibrary::registerMaker("Click", &SoundEffects::click) &&
                        ClipLibrary::registerMaker("Tick", &SoundEffects::tick) &&
                        ClipLibrary::registerMaker("Coin", &SoundEffects::coin) &&
                        ClipLibrary::registerMaker("Jump", &SoundEffects::jump) &&
                        ClipLibrary::registerMaker("Whoosh", &SoundEffects::whoosh) &&
                        ClipLibrary::registerMaker("Win", &SoundEffects::win) &&
                        ClipLibrary::registerMaker("Lose", &SoundEffects::lose);

} // namespace

AudioClip SoundEffects::click() {
    // A single square blip with a 1 ms attack and a steep decay, so it is heard as a tap and not
    // as a note.
    const Tone click[] = {{.duration = 0.04f,
                           .frequency = 1500.0f,
                           .volume = 0.35f,
                           .wave = Wave::Square,
                           .attack = 0.001f,
                           .release = 0.01f,
                           .decay = 60.0f}};
    return AudioClip::synth("Click", 0.05f, click);
}

AudioClip SoundEffects::tick() {
    // Shorter and higher than the click. No wave is set, so it uses the default of Tone.
    const Tone tick[] = {{.duration = 0.025f,
                          .frequency = 2500.0f,
                          .volume = 0.4f,
                          .attack = 0.001f,
                          .release = 0.01f,
                          .decay = 100.0f}};
    return AudioClip::synth("Tick", 0.03f, tick);
}

AudioClip SoundEffects::coin() {
    // Two notes a fourth apart, 83 then 88. The second starts at 0.08 s, exactly when the first
    // ends, and rings until 0.38 s, inside the 0.4 s clip.
    const Tone coin[] = {{.duration = 0.08f, .frequency = note(83), .volume = 0.25f, .wave = Wave::Square},
                         {.start = 0.08f,
                          .duration = 0.3f,
                          .frequency = note(88),
                          .volume = 0.25f,
                          .wave = Wave::Square,
                          .release = 0.1f,
                          .decay = 8.0f}};
    return AudioClip::synth("Coin", 0.4f, coin);
}

AudioClip SoundEffects::jump() {
    // A single tone gliding up from 250 to 600, so the pitch climbs with the jump.
    const Tone jump[] = {{.duration = 0.2f,
                          .frequency = 250.0f,
                          .frequencyEnd = 600.0f,
                          .volume = 0.3f,
                          .wave = Wave::Square,
                          .release = 0.05f,
                          .decay = 4.0f}};
    return AudioClip::synth("Jump", 0.22f, jump);
}

AudioClip SoundEffects::whoosh() {
    // Noise sweeping downwards. Attack and release add up to the whole 0.45 s, so the sound swells
    // and fades without a steady middle.
    const Tone whoosh[] = {{.duration = 0.45f,
                            .frequency = 3000.0f,
                            .frequencyEnd = 400.0f,
                            .volume = 0.35f,
                            .wave = Wave::Noise,
                            .attack = 0.15f,
                            .release = 0.3f}};
    return AudioClip::synth("Whoosh", 0.5f, whoosh);
}

AudioClip SoundEffects::win() {
    std::vector<Tone> win;
    // A C major triad, completed by the C an octave above the first note (84) after the loop.
    const int rising[3] = {72, 76, 79};
    // Each note lasts as long as the step between starts (0, 0.12 and 0.24 s), so they follow
    // without gaps.
    for (int i = 0; i < 3; ++i)
        win.push_back({.start = i * 0.12f,
                       .duration = 0.12f,
                       .frequency = note(rising[i]),
                       .volume = 0.25f,
                       .wave = Wave::Square,
                       .release = 0.03f});
    // Starts at 3 * 0.12 = 0.36 s, where the third note ends, so it must move if the step changes.
    // It ends at 0.96 s, inside the 1 s clip.
    win.push_back({.start = 0.36f,
                   .duration = 0.6f,
                   .frequency = note(84),
                   .volume = 0.25f,
                   .wave = Wave::Square,
                   .release = 0.2f,
                   .decay = 2.0f});
    return AudioClip::synth("Win", 1.0f, win);
}

AudioClip SoundEffects::lose() {
    std::vector<Tone> lose;
    // Falls by semitones: 67, 66, 65, a quarter of a second apart.
    for (int i = 0; i < 3; ++i)
        lose.push_back({.start = i * 0.25f,
                        .duration = 0.24f,
                        .frequency = note(67 - i),
                        .volume = 0.3f,
                        .wave = Wave::Triangle,
                        .release = 0.05f});
    // Takes the next semitone, 64, at 3 * 0.25 = 0.75 s and slides down a full octave to 52. It
    // ends at 1.35 s, which the clip length of 1.4 s has to cover.
    lose.push_back({.start = 0.75f,
                    .duration = 0.6f,
                    .frequency = note(64),
                    .frequencyEnd = note(52),
                    .volume = 0.3f,
                    .wave = Wave::Triangle,
                    .release = 0.2f});
    return AudioClip::synth("Lose", 1.4f, lose);
}
