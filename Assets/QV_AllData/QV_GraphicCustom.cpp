/*
 * Switches the engine between three quality levels and shows which one is chosen. Check_Graphic
 * applies a choice, stores its word and plays the click, while onEnable reads the word back. Both
 * go through apply, which sets the level and refreshes the buttons' pictures.
 */
#include "QV_AllData/QV_GraphicCustom.h"

#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"

#include <string>

ENGINE_COMPONENT(QV_GraphicCustom);

using engine::Settings;

namespace {
// The stored word is matched by its exact text in onEnable, so renaming one makes choices already
// saved under it unrecognised.
struct Quality {
    const char* stored;
    int engineLevel;
};
// By button id.
constexpr Quality kQualities[] = {{"Low", 1}, {"Medium", 3}, {"High", 4}};
constexpr int kHigh = 2;

void setOn(const std::vector<engine::Ref<engine::Object>>& looks, size_t index, bool on) {
    if (index < looks.size() && looks[index]) looks[index]->setActive(on);
}
} // namespace

void QV_GraphicCustom::fields(engine::Fields& f) {
    f("lowGraphic", lowGraphic);
    f("mediumGraphic", mediumGraphic);
    f("highGraphic", highGraphic);
}

void QV_GraphicCustom::ops(engine::Ops& o) {
    o("Check_Graphic", &QV_GraphicCustom::Check_Graphic);
}

void QV_GraphicCustom::onEnable() {
    // With nothing stored, High goes through Check_Graphic, which also stores it, so later enables
    // take the path below.
    if (!Settings::hasKey(StoredKeys::QualityLevel)) {
        Check_Graphic(kHigh);
        return;
    }
    const std::string stored = Settings::getString(StoredKeys::QualityLevel);
    // A stored word that matches no entry leaves the level and the pictures as they are.
    for (int id = 0; id < 3; ++id)
        if (stored == kQualities[id].stored) apply(id);
}

void QV_GraphicCustom::Check_Graphic(int id) {
    if (id < 0 || id > 2) return;
    apply(id);
    Settings::setString(StoredKeys::QualityLevel, kQualities[id].stored);
    QV_MangeMusic::playClick();
}

void QV_GraphicCustom::apply(int id) {
    engine::Device::setQualityLevel(kQualities[id].engineLevel);
    const std::vector<engine::Ref<engine::Object>>* looks[] = {&lowGraphic, &mediumGraphic, &highGraphic};
    // For id 1, Medium shows element 0 and hides element 1, while Low and High do the reverse.
    for (int i = 0; i < 3; ++i) {
        setOn(*looks[i], 0, i == id);
        setOn(*looks[i], 1, i != id);
    }
}
