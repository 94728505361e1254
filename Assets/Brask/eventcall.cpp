/*
 * Joins the current player's number onto a fixed event name, so each player number logs under its
 * own name.
 */
#include "Brask/eventcall.h"

#include "QV_AllData/QV_HiddenData.h"

#include "engine/analytics/Analytics.h"
#include "engine/core/ComponentRegistry.h"

#include <string>

ENGINE_COMPONENT(eventcall);

void eventcall::start() {
    engine::analytics::Analytics::logEvent("OpenWorldModeWithCHracter" +
                                           std::to_string(QV_HiddenData::instance.CurrentPlayer));
}
