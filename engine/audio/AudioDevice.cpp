#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioState.h"
#include "engine/core/Log.h"
#include "engine/core/Systems.h"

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

using Channel = AudioState::Channel;

AudioState& au() {
    return Systems::get<AudioState>();
}

// On failure the subsystem is shut down again, so that a second attempt starts it afresh and picks
// its driver from the hint set by then.
bool tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Scales to the mixer's 0..128: a voice at 0.5 under a master of 0.5 gives 32.
int mixerVolume(float voiceVolume) {
    return static_cast<int>(std::lround(std::clamp(voiceVolume * au().master, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A voice that ended by itself leaves its id in the table, so a match counts only while the mixer
// still plays that channel. A paused channel counts as playing. Ids of 0 or less are refused
// first, since idle entries hold 0.
int channelOf(int voice) {
    if (voice <= 0) return -1;
    for (size_t i = 0; i < au().channels.size(); ++i)
        if (au().channels[i].voice == voice)
            return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    return -1;
}

int freeChannel() {
    for (size_t i = 0; i < au().channels.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    if (au().channels.size() >= kMostChannels) return -1;
    // The old size is the index of the first channel added. The table doubles from 32 through 64
    // and 128 to 256, where growth ends.
    int first = static_cast<int>(au().channels.size());
    au().channels.resize(au().channels.size() * 2);
    Mix_AllocateChannels(static_cast<int>(au().channels.size()));
    return first;
}

Mix_Chunk* chunkFor(const AudioClip& clip) {
    if (auto it = au().chunks.find(clip.id()); it != au().chunks.end()) return it->second;
    std::vector<uint8_t> wav = clip.toWav();
    // The mixer decodes into its own memory and closes the stream (the 1), so the WAV buffer may
    // go when this function returns.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::warning("Audio: clip \"" + clip.name() + "\" cannot be played: " + SDL_GetError());
        return nullptr;
    }
    // Keyed by id, not name, so a new clip under an old name gets its own chunk. Failures are not
    // kept and are tried again at the next play.
    au().chunks[clip.id()] = chunk;
    return chunk;
}

// A clip by its name, made (`clipOf`) only when it is to be heard.
template <class ClipOf> int start(const std::string& name, ClipOf&& clipOf, bool loop, float volume) {
    ++au().counts[name];
    if (!au().open) {
        if (!au().warnedSilent) Log::warning("Audio: no device open; sounds are counted but not heard");
        au().warnedSilent = true;
        return 0;
    }
    const AudioClip* made = clipOf();
    if (!made) return 0;
    const AudioClip& clip = *made;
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
    Mix_Volume(channel, au().paused ? 0 : mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::warning("Audio: clip \"" + clip.name() + "\" failed to play: " + Mix_GetError());
        return 0;
    }
    if (au().paused) {
        Mix_Pause(channel);
        Mix_Volume(channel, mixerVolume(volume));
    }
    au().channels[channel] = {au().nextVoice++, volume};
    return au().channels[channel].voice;
}

} // namespace

bool AudioDevice::init(bool headless) {
    if (au().open) return true;
    if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); // $SDL_AUDIODRIVER still wins
    au().open = tryOpen();
    if (!au().open) {
        Log::warning(std::string("Audio: no sound device (") + SDL_GetError() + "); using the dummy driver");
        // Override priority is needed here because a normal hint gives way to the environment
        // variable, which may name the very driver that failed.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        au().open = tryOpen();
    }
    // Reset only after both attempts, since the driver is chosen while the subsystem starts.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!au().open) {
        Log::warning(std::string("Audio: the dummy driver failed too (") + SDL_GetError() +
                     "); running silent");
        return false;
    }
    au().channels.assign(kFirstChannels, {});
    Mix_AllocateChannels(kFirstChannels);
    au().warnedSilent = false;
    Log::info("Audio: driver " + driverName());
    return true;
}

AudioState::~AudioState() {
    close();
}

// Channels are halted before their chunks are freed, and chunks are freed before the mixer closes.
// The voice counter, master volume, pause and play counts survive, so ids stay unique if the
// device is opened again. A second call does nothing.
void AudioState::close() {
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks)
        Mix_FreeChunk(chunk);
    chunks.clear();
    channels.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

void AudioDevice::shutdown() {
    au().close();
}

bool AudioDevice::isOpen() {
    return au().open;
}

std::string AudioDevice::driverName() {
    const char* name = au().open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

int AudioDevice::play(const AudioClip& clip, bool loop, float volume) {
    return start(
        clip.name(), [&] { return &clip; }, loop, volume);
}

int AudioDevice::play(const AudioClipRef& clip, bool loop, float volume) {
    if (clip.name.empty()) return 0;
    return start(
        clip.name, [&] { return clip.get(); }, loop, volume);
}

int AudioDevice::playOneShot(const AudioClip& clip, float volume) {
    return start(
        clip.name(), [&] { return &clip; }, false, volume);
}

// An id that has ended finds no channel, so it cannot cut off a newer voice on the same one.
void AudioDevice::stop(int voice) {
    if (int channel = channelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        au().channels[channel].voice = 0;
    }
}

void AudioDevice::stopAll() {
    if (!au().open) return;
    Mix_HaltChannel(-1);
    for (Channel& c : au().channels)
        c.voice = 0;
}

void AudioDevice::setVolume(int voice, float volume) {
    if (int channel = channelOf(voice); channel >= 0) {
        au().channels[channel].volume = std::clamp(volume, 0.0f, 1.0f);
        Mix_Volume(channel, mixerVolume(au().channels[channel].volume));
    }
}

bool AudioDevice::isPlaying(int voice) {
    return channelOf(voice) >= 0;
}

float AudioDevice::effectiveVolume(int voice) {
    int channel = channelOf(voice);
    // A volume of -1 asks the mixer for the current value without changing it.
    return channel < 0 ? 0.0f : static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

void AudioDevice::setMasterVolume(float volume) {
    au().master = std::clamp(volume, 0.0f, 1.0f);
    for (size_t i = 0; i < au().channels.size(); ++i)
        Mix_Volume(static_cast<int>(i), mixerVolume(au().channels[i].volume));
}

float AudioDevice::masterVolume() {
    return au().master;
}

void AudioDevice::setPaused(bool paused) {
    // Stored even with no device open. Pausing the mixer reaches just the channels in use at that
    // moment, so start() checks this flag for later voices.
    au().paused = paused;
    if (!au().open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool AudioDevice::paused() {
    return au().paused;
}

int AudioDevice::playCount(std::string_view clipName) {
    auto it = au().counts.find(clipName);
    return it == au().counts.end() ? 0 : it->second;
}

void AudioDevice::resetPlayCounts() {
    au().counts.clear();
}

} // namespace engine
