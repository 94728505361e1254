#include "QV_AllData/CallMissionFail.h"

#include "QV_AllData/QV_GameManger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(CallMissionFail);

namespace {
constexpr float kFailDelay = 3.0f;
}

void CallMissionFail::fields(engine::Fields& f) {
    f("GamepLYA", GamepLYA);
}

void CallMissionFail::ops(engine::Ops& o) {
    o("ss", &CallMissionFail::ss);
}

void CallMissionFail::onEnable() {
    if (QV_GameManger::instance)
        QV_GameManger::instance->BeginFail(*this);
    else
        engine::Log::error("CallMissionFail on \"" + object().path() + "\": no mission manager in the scene");
    invoke("ss", kFailDelay);
    engine::setActiveIfPresent(GamepLYA, false);
}

void CallMissionFail::ss() {
    // The manager may have gone during the delay, hence the second check.
    if (QV_GameManger::instance) QV_GameManger::instance->DoMissionFail();
}

void CallMissionFail::Cancel() {
    cancelInvoke("ss");
    engine::setActiveIfPresent(GamepLYA, true);
    object().setActive(false);
}
