#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

#include <nlohmann/json.hpp>

namespace engine {

ENGINE_COMPONENT(AudioSource);

void read(Fields& f, const nlohmann::json& j, AudioClipRef& v) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) f.fail("expected the name of a clip, found " + j.dump());
    v = {};
    v.name = j.get<std::string>();
    if (!ClipLibrary::has(v.name)) f.fail("there is no clip named \"" + v.name + "\"");
}

AudioClipRef::AudioClipRef(const AudioClip* clip) : name(clip ? clip->name() : std::string()), clip_(clip) {}

const AudioClip* AudioClipRef::get() const {
    if (!clip_ && !name.empty()) clip_ = ClipLibrary::get(name);
    return clip_;
}

void write(nlohmann::json& j, const AudioClipRef& v) {
    j = v.name;
}

void AudioSource::fields(Fields& f) {
    f("clip", clip);
    f("volume", volume);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("mute", mute);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::update() {
    // Volume and mute changes apply to the voice that plays.
    const float v = mute ? 0.0f : volume;
    // Compares with the volume last sent, so the device is called only on a change.
    if (voice_ && v != appliedVolume_) {
        AudioDevice::setVolume(voice_, v);
        appliedVolume_ = v;
    }
}

void AudioSource::play() {
    stop();
    if (!clip) return;
    appliedVolume_ = mute ? 0.0f : volume;
    voice_ = AudioDevice::play(clip, loop, appliedVolume_);
}

void AudioSource::stop() {
    if (voice_) AudioDevice::stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return voice_ && AudioDevice::isPlaying(voice_);
}

// The voice id is dropped, so stop() and later volume or mute changes do not reach a one-shot.
void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
    if (c) AudioDevice::playOneShot(*c, (mute ? 0.0f : volume) * volumeScale);
}

void AudioSource::setClip(const AudioClip* c) {
    clip = AudioClipRef(c);
}

} // namespace engine
