#pragma once
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;

// Plays a clip from its object. With playOnAwake it starts when enabled; it stops when disabled.
class AudioSource : public Behaviour {
public:
    AudioClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void play();
    void stop();
    bool isPlaying() const;
    void playOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    void setClip(const AudioClip* c);

private:
    int voice_ = 0;
    float appliedVolume_ = -1.0f;
};

} // namespace engine
