/*
 * Writes the current mission into a label once at start, so later changes do not show; index 0
 * reads "LEVEL 1 (mission index 0)".
 */
#include "QV_AllData/CurrentMissionLabel.h"

#include "QV_AllData/QV_HiddenData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

#include <string>

ENGINE_COMPONENT(CurrentMissionLabel);

void CurrentMissionLabel::fields(engine::Fields& f) {
    f("label", label);
}

void CurrentMissionLabel::start() {
    const int index = QV_HiddenData::instance.CurrentMission;
    if (label)
        label->text = "LEVEL " + std::to_string(index + 1) + " (mission index " + std::to_string(index) + ")";
}
