#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

struct Channel {
    int voice = 0;
    float volume = 1.0f; // the voice's own
};

struct State {
    bool open = false;
    std::vector<Channel> channels;
    std::unordered_map<uint64_t, Mix_Chunk*> chunks; // by clip id
    int nextVoice = 1;
    float master = 1.0f;
    bool paused = false;
    std::map<std::string, int, std::less<>> counts;
    bool warnedSilent = false;
};

State a;

bool tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int mixerVolume(float voiceVolume) {
    return static_cast<int>(std::lround(std::clamp(voiceVolume * a.master, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int channelOf(int voice) {
    if (voice <= 0) return -1;
    for (size_t i = 0; i < a.channels.size(); ++i)
        if (a.channels[i].voice == voice) return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    return -1;
}

int freeChannel() {
    for (size_t i = 0; i < a.channels.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    if (a.channels.size() >= kMostChannels) return -1;
    int first = static_cast<int>(a.channels.size());
    a.channels.resize(a.channels.size() * 2);
    Mix_AllocateChannels(static_cast<int>(a.channels.size()));
    return first;
}

Mix_Chunk* chunkFor(const AudioClip& clip) {
    if (auto it = a.chunks.find(clip.id()); it != a.chunks.end()) return it->second;
    std::vector<uint8_t> wav = clip.toWav();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::warning("Audio: clip \"" + clip.name() + "\" cannot be played: " + SDL_GetError());
        return nullptr;
    }
    a.chunks[clip.id()] = chunk;
    return chunk;
}

int start(const AudioClip& clip, bool loop, float volume) {
    ++a.counts[clip.name()];
    if (!a.open) {
        if (!a.warnedSilent) Log::warning("Audio: no device open; sounds are counted but not heard");
        a.warnedSilent = true;
        return 0;
    }
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return 0;
    int channel = freeChannel();
    if (channel < 0) {
        Log::warning("Audio: all " + std::to_string(kMostChannels) + " channels busy; \"" + clip.name() +
                     "\" not played");
        return 0;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    // While paused the voice starts silent and is paused before it is heard.
    Mix_Volume(channel, a.paused ? 0 : mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::warning("Audio: clip \"" + clip.name() + "\" failed to play: " + Mix_GetError());
        return 0;
    }
    if (a.paused) {
        Mix_Pause(channel);
        Mix_Volume(channel, mixerVolume(volume));
    }
    a.channels[channel] = {a.nextVoice++, volume};
    return a.channels[channel].voice;
}

} // namespace

bool AudioDevice::init(bool headless) {
    if (a.open) return true;
    if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); // $SDL_AUDIODRIVER still wins
    a.open = tryOpen();
    if (!a.open) {
        Log::warning(std::string("Audio: no sound device (") + SDL_GetError() + "); using the dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        a.open = tryOpen();
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!a.open) {
        Log::warning(std::string("Audio: the dummy driver failed too (") + SDL_GetError() +
                     "); running silent");
        return false;
    }
    a.channels.assign(kFirstChannels, {});
    Mix_AllocateChannels(kFirstChannels);
    a.warnedSilent = false;
    Log::info("Audio: driver " + driverName());
    return true;
}

void AudioDevice::shutdown() {
    if (!a.open) return;
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : a.chunks)
        Mix_FreeChunk(chunk);
    a.chunks.clear();
    a.channels.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    a.open = false;
}

bool AudioDevice::isOpen() {
    return a.open;
}

std::string AudioDevice::driverName() {
    const char* name = a.open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

int AudioDevice::play(const AudioClip& clip, bool loop, float volume) {
    return start(clip, loop, volume);
}

int AudioDevice::playOneShot(const AudioClip& clip, float volume) {
    return start(clip, false, volume);
}

void AudioDevice::stop(int voice) {
    if (int channel = channelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        a.channels[channel].voice = 0;
    }
}

void AudioDevice::stopAll() {
    if (!a.open) return;
    Mix_HaltChannel(-1);
    for (Channel& c : a.channels)
        c.voice = 0;
}

void AudioDevice::setVolume(int voice, float volume) {
    if (int channel = channelOf(voice); channel >= 0) {
        a.channels[channel].volume = std::clamp(volume, 0.0f, 1.0f);
        Mix_Volume(channel, mixerVolume(a.channels[channel].volume));
    }
}

bool AudioDevice::isPlaying(int voice) {
    return channelOf(voice) >= 0;
}

float AudioDevice::effectiveVolume(int voice) {
    int channel = channelOf(voice);
    return channel < 0 ? 0.0f : static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

void AudioDevice::setMasterVolume(float volume) {
    a.master = std::clamp(volume, 0.0f, 1.0f);
    for (size_t i = 0; i < a.channels.size(); ++i)
        Mix_Volume(static_cast<int>(i), mixerVolume(a.channels[i].volume));
}

float AudioDevice::masterVolume() {
    return a.master;
}

void AudioDevice::setPaused(bool paused) {
    a.paused = paused;
    if (!a.open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool AudioDevice::paused() {
    return a.paused;
}

int AudioDevice::playCount(std::string_view clipName) {
    auto it = a.counts.find(clipName);
    return it == a.counts.end() ? 0 : it->second;
}

void AudioDevice::resetPlayCounts() {
    a.counts.clear();
}

} // namespace engine
