#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One note or sound of a synthesised clip.
struct Tone {
    float start = 0.0f; // seconds from the clip's start
    float duration = 0.1f;
    float frequency = 440.0f;
    float frequencyEnd = 0.0f; // slides linearly to this over the duration; 0 keeps the frequency
    float volume = 0.5f;
    Wave wave = Wave::Sine; // Noise changes its random level `frequency` times a second
    float attack = 0.005f;  // linear fade in, seconds
    float release = 0.02f;  // linear fade out before the end, seconds
    float decay = 0.0f;     // exponential fall per second, for plucked and struck sounds
};

// A sound: mono 16-bit samples at 44.1 kHz and a name. The samples never change after creation.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<int16_t> samples);

    // Mixes the tones into a clip of the given length; the same tones always give the same samples.
    static AudioClip synth(std::string name, float seconds, std::span<const Tone> tones);
    // The MIDI note's frequency (69 is A4, 440 Hz).
    static float noteFrequency(int midiNote);

    const std::string& name() const { return name_; }
    float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }
    const std::vector<int16_t>& samples() const { return samples_; }
    // Distinct for every clip created (copies share it): the audio device caches its mixer data by it.
    uint64_t id() const { return id_; }

    // The clip as a RIFF WAVE file image.
    std::vector<uint8_t> toWav() const;

private:
    std::string name_;
    std::vector<int16_t> samples_;
    uint64_t id_ = 0;
};

} // namespace engine
