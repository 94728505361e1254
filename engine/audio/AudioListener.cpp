/*
 * Forwards the listener's volume and pause to AudioDevice and keeps no state of its own, so both
 * give the same values.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

void AudioListener::setVolume(float v) {
    AudioDevice::setMasterVolume(v);
}
float AudioListener::volume() {
    return AudioDevice::masterVolume();
}
void AudioListener::setPause(bool p) {
    AudioDevice::setPaused(p);
}
bool AudioListener::pause() {
    return AudioDevice::paused();
}

} // namespace engine
