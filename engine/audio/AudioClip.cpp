/*
 * Synthesises sounds from tone descriptions and packs samples as a WAV image. synth() sums the
 * tones into one float buffer through addTone(), which asks waveAt() for the raw wave at each
 * sample, and the finished sum is then clamped to 16 bits. toWav() writes the form in which the
 * audio device hands clips to the mixer, and a shared atomic counter numbers the clips built from
 * samples.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

namespace {

// Starts at 1, so no clip built from samples shares the id 0 of a default-constructed one.
std::atomic<uint64_t> nextClipId{1};

// Phase covers one cycle from 0 up to 1. The triangle, for example, is -1 at phase 0 and peaks at
// 1 at phase 0.5.
float waveAt(Wave wave, float phase, float noiseLevel) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case Wave::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Triangle:
        return 1.0f - 4.0f * std::abs(phase - 0.5f);
    case Wave::Saw:
        return 2.0f * phase - 1.0f;
    case Wave::Noise:
        return noiseLevel;
    }
    return 0.0f;
}

void addTone(std::vector<float>& mix, const Tone& tone, uint32_t seed) {
    const float rate = AudioClip::kSampleRate;
    const auto first = static_cast<size_t>(std::max(0.0f, tone.start) * rate);
    const auto count = static_cast<size_t>(std::max(0.0f, tone.duration) * rate);
    const float endFrequency = tone.frequencyEnd > 0.0f ? tone.frequencyEnd : tone.frequency;
    // Factor per sample: after 44100 of them the level is exp(-decay), so a decay of 3 leaves
    // about 5% after one second.
    const float fall = std::exp(-tone.decay / rate);
    float phase = 0.0f, level = 1.0f;
    float noise = 0.0f;
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float left = tone.duration - t;
        float envelope = level;
        if (t < tone.attack) envelope *= t / tone.attack;
        if (left < tone.release) envelope *= left / tone.release;
        mix[first + i] += tone.volume * envelope * waveAt(tone.wave, phase, noise);
        level *= fall;
        // Phase is accumulated, not computed from t, so the wave stays continuous while the
        // frequency slides.
        phase += (tone.frequency + (endFrequency - tone.frequency) * (t / tone.duration)) / rate;
        if (phase >= 1.0f) {
            phase -= std::floor(phase);
            seed = seed * 1664525u + 1013904223u; // a fixed generator keeps clips identical run to run
            // The top 24 bits divided by 2^23 span 0 to just under 2, which the subtraction moves
            // to -1..1.
            noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1.0f;
        }
    }
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)), id_(nextClipId++) {}

AudioClip AudioClip::synth(std::string name, float seconds, std::span<const Tone> tones) {
    std::vector<float> mix(static_cast<size_t>(std::max(0.0f, seconds) * kSampleRate), 0.0f);
    uint32_t seed = 12345;
    for (const Tone& tone : tones)
        addTone(mix, tone, seed++);
    std::vector<int16_t> samples(mix.size());
    // Overlapping tones can sum past 1, which would not fit an int16_t without the clamp.
    std::transform(mix.begin(), mix.end(), samples.begin(),
                   [](float v) { return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f); });
    return AudioClip(std::move(name), std::move(samples));
}

float AudioClip::noteFrequency(int midiNote) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

std::vector<uint8_t> AudioClip::toWav() const {
    const auto dataBytes = static_cast<uint32_t>(samples_.size() * 2);
    std::vector<uint8_t> out(44 + dataBytes);
    uint8_t* at = out.data();
    auto put = [&at](uint32_t value, int bytes) { // little-endian, as RIFF is
        for (int i = 0; i < bytes; ++i)
            *at++ = static_cast<uint8_t>(value >> (8 * i));
    };
    auto tag = [&at](const char* name) {
        std::memcpy(at, name, 4);
        at += 4;
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte tag and size field: 44 - 8 = 36, plus the data.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4); // format chunk size
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kSampleRate, 4);
    put(kSampleRate * 2, 4); // bytes per second
    put(2, 2);               // bytes per frame
    put(16, 2);              // bits per sample
    tag("data");
    put(dataBytes, 4);
    for (int16_t s : samples_)
        put(static_cast<uint16_t>(s), 2);
    return out;
}

} // namespace engine
