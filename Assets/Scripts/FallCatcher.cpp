#include "Scripts/FallCatcher.h"

#include "QV_AllData/QV_GameManger.h"
#include "Scripts/RaceRunner.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(FallCatcher);

void FallCatcher::onTriggerEnter(engine::Collider& other) {
    engine::Object& touched = other.object();
    if (!touched.compareTag("Player") && !touched.compareTag("Enemy")) return;
    auto* runner = touched.getComponent<RaceRunner>();
    if (!runner) return;
    if (touched.compareTag("Player"))
        if (const QV_GameManger* mission = QV_GameManger::instance.get();
            mission && !mission->boolcomplete && !mission->missionOver())
            return;
    runner->PutBackAtCheckpoint();
}
