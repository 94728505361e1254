#pragma once

namespace engine {

// The listener's master volume and pause, process-wide.
class AudioListener {
public:
    static void setVolume(float v);
    static float volume();
    static void setPause(bool paused);
    static bool pause();
};

} // namespace engine
