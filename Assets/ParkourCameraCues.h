#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class CharacterMotor;
}
class CameraEffectsManager;

// The follow-camera effects that the characters' parkour states play: each cue names a state of the
// character controller and the effect that its start (or, with onExit, its end with a given exit
// status) plays on the effects manager. It listens to every character of the scene and answers the
// one that is switched on.
class ParkourCameraCues : public engine::Behaviour {
public:
    enum class Effect { Vault, Jump, ClimbUp, Booster, Shake, Zoom };
    struct Cue {
        std::string state;
        bool onExit = false;
        int exitStatus = -1; // with onExit: the status the state ends with (-1: any)
        Effect effect = Effect::Jump;
        float duration = 0.0f;  // 0: the effect's own length
        float intensity = 1.0f; // booster and shake; the zoom's field of view
        float hold = 0.0f;      // the zoom's hold before it goes back
        void fields(engine::Fields& f);
    };

    engine::Ref<CameraEffectsManager> effects;
    std::vector<Cue> cues;

    void fields(engine::Fields& f) override;
    void start() override;
    void onDestroy() override;

    // What a character's change of state plays (also for tests): `from` ended with `status`, `to` began.
    void stateChanged(const std::string& from, int status, const std::string& to);

private:
    void play(const Cue& cue);
    struct Watched {
        engine::Ref<engine::CharacterMotor> motor;
        std::string state;
    };
    std::vector<Watched> watched_;
};

ENGINE_ENUM_NAMES(ParkourCameraCues::Effect, "Vault", "Jump", "ClimbUp", "Booster", "Shake", "Zoom");
