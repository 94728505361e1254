/*
 * Answers a touch by opening the panel and storing this point's index for the change.
 */
#include "Parkour_Asset/EnableChangePanel.h"

#include "QV_AllData/StoredKeys.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(EnableChangePanel);

void EnableChangePanel::fields(engine::Fields& f) {
    f("CHnageCVharcterPanel", CHnageCVharcterPanel);
    f("Number_", Number_);
}

void EnableChangePanel::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Animal")) return;
    engine::setActiveIfPresent(CHnageCVharcterPanel, true);
    // Writes only on a difference. The missing key is tested separately, so the index is stored
    // even if getInt's fallback equals it.
    if (!engine::Settings::hasKey(StoredKeys::dummyplayermy) ||
        engine::Settings::getInt(StoredKeys::dummyplayermy) != Number_)
        engine::Settings::setInt(StoredKeys::dummyplayermy, Number_);
}
