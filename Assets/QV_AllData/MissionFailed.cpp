#include "QV_AllData/MissionFailed.h"

#include "QV_AllData/CheckpointRunner.h"
#include "QV_AllData/QV_GameManger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(MissionFailed);

void MissionFailed::fields(engine::Fields& f) {
    f("isShowRevivePannel", isShowRevivePannel);
    f("RevivePannel", RevivePannel);
    f("MissionFailedPannel", MissionFailedPannel);
    f("Tag", Tag);
}

void MissionFailed::ops(engine::Ops& o) {
    o("Revive", &MissionFailed::Revive);
}

void MissionFailed::start() {
    // CheckpointRunner is matched by cast over all components and the first hit wins; with none,
    // Revive does nothing.
    for (engine::Component* c : engine::Object::findObjectsOfType<engine::Component>())
        if (dynamic_cast<CheckpointRunner*>(c)) {
            player = c;
            break;
        }
}

void MissionFailed::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag != Tag) return;
    QV_GameManger* manager = QV_GameManger::instance.get();
    if (!manager) {
        engine::Log::error("MissionFailed on \"" + object().path() + "\": no mission manager in the scene");
        return;
    }
    manager->OfferRevive(RevivePannel);
}

void MissionFailed::Revive() {
    if (QV_GameManger::instance && player) QV_GameManger::instance->PutBackAtCheckpoint(player.get());
}
