#include "QV_AllData/QV_GameManger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(QV_GameManger);

void QV_GameManger::ops(engine::Ops& o) {
    o("MissionAccomplishd", &QV_GameManger::MissionAccomplishd);
}

void QV_GameManger::awake() {
    instance = this;
}

void QV_GameManger::MissionAccomplishd() {
    engine::Log::info("QV_GameManger: mission accomplished");
}
