#include "FallCatcher.h"

#include "QV_AllData/QV_GameManger.h"
#include "Respawn_Player.h"
#include "Scripts/RaceRunner.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorInput.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(FallCatcher);

void FallCatcher::fields(engine::Fields& f) {
    f("RespawnPoint", RespawnPoint);
    f("FollowCamera", FollowCamera);
    f("OnCaught", OnCaught);
}

void FallCatcher::onTriggerEnter(engine::Collider& other) {
    engine::Object& who = other.object();
    const engine::Ref<FallCatcher> self(this);
    if (auto* runner = who.getComponent<RaceRunner>()) {
        if (!who.compareTag("Player") && !who.compareTag("Enemy")) return;
        if (who.compareTag("Player"))
            if (const QV_GameManger* mission = QV_GameManger::instance.get();
                mission && !mission->boolcomplete && !mission->missionOver())
                return;
        runner->PutBackAtCheckpoint();
    } else if (auto* motor = who.getComponent<engine::CharacterMotor>()) {
        if (RespawnPoint) {
            engine::MotorInput::placeCharacter(*motor, RespawnPoint->transform().position());
            who.transform().setRotation(RespawnPoint->transform().rotation());
            motor->ResetCameraInput();
        } else if (!Respawn_Player::PutBack(*motor)) {
            return;
        }
    } else if (who.getComponent<engine::CharacterController>()) {
        if (!RespawnPoint) {
            engine::Log::warning("FallCatcher on \"" + object().path() + "\": no RespawnPoint for \"" +
                                 who.path() + "\"");
            return;
        }
        const glm::vec3 step = RespawnPoint->transform().position() - who.transform().position();
        who.transform().setPosition(RespawnPoint->transform().position());
        who.transform().setRotation(RespawnPoint->transform().rotation());
        if (FollowCamera) FollowCamera->shiftBy(step);
    } else {
        return;
    }
    ++caught_;
    engine::Log::info("FallCatcher: \"" + who.path() + "\" put back on the course");
    if (self) OnCaught.invoke();
}
