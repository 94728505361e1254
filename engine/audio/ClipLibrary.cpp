#include "engine/audio/ClipLibrary.h"

#include "engine/core/Log.h"

#include <map>

namespace engine {

namespace {

float note(int midi) {
    return AudioClip::noteFrequency(midi);
}

// Four chords (MIDI notes of the triads) of two seconds each; the loops walk their arpeggios.
constexpr int kMenuChords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}; // C Am F G
constexpr int kGameChords[4][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}; // Am F C G

AudioClip menuMusic() {
    std::vector<Tone> tones;
    const int pattern[4] = {0, 1, 2, 1};
    for (int chord = 0; chord < 4; ++chord) {
        const auto& c = kMenuChords[chord];
        for (int step = 0; step < 4; ++step) {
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

AudioClip gameplayMusic() {
    std::vector<Tone> tones;
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3}; // 3 is the root an octave up
    for (int chord = 0; chord < 4; ++chord) {
        const auto& c = kGameChords[chord];
        for (int step = 0; step < 8; ++step) {
            float at = chord * 2.0f + step * 0.25f;
            int lead = pattern[step] == 3 ? c[0] + 12 : c[pattern[step]];
            tones.push_back({.start = at,
                             .duration = 0.22f,
                             .frequency = note(lead + 12),
                             .volume = 0.12f,
                             .wave = Wave::Square,
                             .release = 0.05f,
                             .decay = 4.0f});
            tones.push_back({.start = at,
                             .duration = 0.2f,
                             .frequency = note(c[0] - 24 + (step % 2) * 12),
                             .volume = 0.25f,
                             .wave = Wave::Triangle,
                             .release = 0.05f});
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

std::map<std::string, AudioClip, std::less<>> builtIns() {
    std::map<std::string, AudioClip, std::less<>> clips;
    auto add = [&clips](AudioClip clip) { clips[clip.name()] = std::move(clip); };
    add(menuMusic());
    add(gameplayMusic());
    const Tone click[] = {{.duration = 0.04f,
                           .frequency = 1500.0f,
                           .volume = 0.35f,
                           .wave = Wave::Square,
                           .attack = 0.001f,
                           .release = 0.01f,
                           .decay = 60.0f}};
    add(AudioClip::synth("Click", 0.05f, click));
    const Tone tick[] = {{.duration = 0.025f,
                          .frequency = 2500.0f,
                          .volume = 0.4f,
                          .attack = 0.001f,
                          .release = 0.01f,
                          .decay = 100.0f}};
    add(AudioClip::synth("Tick", 0.03f, tick));
    const Tone coin[] = {{.duration = 0.08f, .frequency = note(83), .volume = 0.25f, .wave = Wave::Square},
                         {.start = 0.08f,
                          .duration = 0.3f,
                          .frequency = note(88),
                          .volume = 0.25f,
                          .wave = Wave::Square,
                          .release = 0.1f,
                          .decay = 8.0f}};
    add(AudioClip::synth("Coin", 0.4f, coin));
    const Tone jump[] = {{.duration = 0.2f,
                          .frequency = 250.0f,
                          .frequencyEnd = 600.0f,
                          .volume = 0.3f,
                          .wave = Wave::Square,
                          .release = 0.05f,
                          .decay = 4.0f}};
    add(AudioClip::synth("Jump", 0.22f, jump));
    const Tone whoosh[] = {{.duration = 0.45f,
                            .frequency = 3000.0f,
                            .frequencyEnd = 400.0f,
                            .volume = 0.35f,
                            .wave = Wave::Noise,
                            .attack = 0.15f,
                            .release = 0.3f}};
    add(AudioClip::synth("Whoosh", 0.5f, whoosh));
    std::vector<Tone> win;
    const int rising[3] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        win.push_back({.start = i * 0.12f,
                       .duration = 0.12f,
                       .frequency = note(rising[i]),
                       .volume = 0.25f,
                       .wave = Wave::Square,
                       .release = 0.03f});
    win.push_back({.start = 0.36f,
                   .duration = 0.6f,
                   .frequency = note(84),
                   .volume = 0.25f,
                   .wave = Wave::Square,
                   .release = 0.2f,
                   .decay = 2.0f});
    add(AudioClip::synth("Win", 1.0f, win));
    std::vector<Tone> lose;
    for (int i = 0; i < 3; ++i)
        lose.push_back({.start = i * 0.25f,
                        .duration = 0.24f,
                        .frequency = note(67 - i),
                        .volume = 0.3f,
                        .wave = Wave::Triangle,
                        .release = 0.05f});
    lose.push_back({.start = 0.75f,
                    .duration = 0.6f,
                    .frequency = note(64),
                    .frequencyEnd = note(52),
                    .volume = 0.3f,
                    .wave = Wave::Triangle,
                    .release = 0.2f});
    add(AudioClip::synth("Lose", 1.4f, lose));
    return clips;
}

std::map<std::string, AudioClip, std::less<>>& library() {
    static auto clips = builtIns();
    return clips;
}

} // namespace

const AudioClip* ClipLibrary::get(std::string_view name) {
    auto& clips = library();
    if (auto it = clips.find(name); it != clips.end()) return &it->second;
    Log::warning("Audio: no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

void ClipLibrary::add(AudioClip clip) {
    std::string name = clip.name();
    library()[name] = std::move(clip);
}

std::vector<std::string> ClipLibrary::names() {
    std::vector<std::string> out;
    for (const auto& [name, clip] : library())
        out.push_back(name);
    return out;
}

} // namespace engine
