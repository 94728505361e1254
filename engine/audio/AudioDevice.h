#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipRef.h"

#include <string>
#include <string_view>

namespace engine {

// The sound output, through SDL_mixer: voices on mixer channels, the listener's master volume and
// pause. Main thread only.
//
// init() never fails the game: headless runs use SDL's dummy driver (unless $SDL_AUDIODRIVER names
// another), a device that does not open is replaced by the dummy driver, and if even that fails the
// game runs silent. Silent or not, every play is counted by clip name, so tests can check what sounded.
//
// Voice ids are positive and never reused; a voice that ended, was stopped or whose channel was
// taken over is simply no longer playing. Id 0 is no voice. The SDL audio subsystem belongs to this
// class: the app should not start it with SDL_Init.
class AudioDevice {
public:
    // Returns whether a device (real or dummy) is open. Calling it again while open does nothing.
    static bool init(bool headless);
    static void shutdown();
    static bool isOpen();
    // SDL's audio driver ("pulseaudio", "dummy" ...), or "" when silent.
    static std::string driverName();

    // Starts the clip on a free channel; returns its voice, or 0 when silent or out of channels.
    static int play(const AudioClip& clip, bool loop, float volume);
    // The same for a named clip, which is made only when it is to be heard (never while silent).
    static int play(const AudioClipRef& clip, bool loop, float volume);
    // A fire-and-forget play of the clip once.
    static int playOneShot(const AudioClip& clip, float volume);
    static void stop(int voice);
    static void stopAll();
    // Volume 0..1 of the voice itself; the mixer applies it times the master volume.
    static void setVolume(int voice, float volume);
    // True while the voice sounds or is held by the pause.
    static bool isPlaying(int voice);
    // The volume the mixer applies to the voice now (voice × master), 0 for a voice not playing.
    static float effectiveVolume(int voice);

    // 0..1, applied to every voice, also those already playing.
    static void setMasterVolume(float volume);
    static float masterVolume();
    // Pauses every voice; voices started while paused wait too.
    static void setPaused(bool paused);
    static bool paused();

    // How many times a clip of that name was played (play or playOneShot) since the last reset.
    static int playCount(std::string_view clipName);
    static void resetPlayCounts();
};

} // namespace engine
