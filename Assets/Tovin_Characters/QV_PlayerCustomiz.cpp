/*
 * Ties the item variants and the paint of a model to choices stored under its playerID. The check
 * methods show what is stored, the update methods show the active ids without storing them, and
 * the buy methods show and then store. Tyres, spoilers and decals all pass through showOnly, which
 * leaves at most one variant of a list on. The active ids must therefore be set before an update
 * or buy call.
 */
#include "Tovin_Characters/QV_PlayerCustomiz.h"

#include "QV_AllData/StoredKeys.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"

using engine::Settings;

ENGINE_COMPONENT(QV_PlayerCustomiz);

namespace {
constexpr int kNone = -1;
constexpr int kBought = 2;
} // namespace

void QV_PlayerCustomiz::fields(engine::Fields& f) {
    f("playerID", playerID);
    f("defaultColor", defaultColor);
    f("tyres", tyres);
    f("spoilers", spoilers);
    f("decals", decals);
    f("activeTyresID", activeTyresID);
    f("activeSpoilerID", activeSpoilerID);
    f("activeDecalsID", activeDecalsID);
    f("paint", paint);
    f("colors", colors);
}

void QV_PlayerCustomiz::ops(engine::Ops& o) {
    o("checkTyres", &QV_PlayerCustomiz::checkTyres);
    o("checkSpoilers", &QV_PlayerCustomiz::checkSpoilers);
    o("checkDecals", &QV_PlayerCustomiz::checkDecals);
    o("updateTyres", &QV_PlayerCustomiz::updateTyres);
    o("updateSpoilers", &QV_PlayerCustomiz::updateSpoilers);
    o("updateDecals", &QV_PlayerCustomiz::updateDecals);
    o("buyTyres", &QV_PlayerCustomiz::buyTyres);
    o("buySpoilers", &QV_PlayerCustomiz::buySpoilers);
    o("buyDecals", &QV_PlayerCustomiz::buyDecals);
}

void QV_PlayerCustomiz::onEnable() {
    // onDisable does not clear this, so the last enabled holder stays the current one after it is
    // hidden.
    instance = this;
    checkTyres();
    checkSpoilers();
    checkDecals();
    checkColor();
}

void QV_PlayerCustomiz::onDisable() {
    checkColor();
}

// Every variant off, then variant `id` on (none for kNone). An id the model has no variant for shows
// none and says so: a damaged stored choice must not reach past the list.
void QV_PlayerCustomiz::showOnly(const std::vector<engine::Ref<engine::Object>>& variants, int id,
                                 const char* kind) {
    for (const auto& v : variants)
        engine::setActiveIfPresent(v, false);
    // Leaves before the range check, so having nothing chosen is not reported as a damaged id.
    if (id == kNone) return;
    // With three variants, ids 0 to 2 are valid; 3 or -5 leaves them all off and logs a warning.
    if (id < 0 || id >= static_cast<int>(variants.size())) {
        engine::Log::warning(std::string("QV_PlayerCustomiz: there is no ") + kind + " " +
                             std::to_string(id) + " (the model has " + std::to_string(variants.size()) + ")");
        return;
    }
    engine::setActiveIfPresent(variants[id], true);
}

void QV_PlayerCustomiz::showTyre(int id) {
    // The same id goes to each wheel slot, so tyre 1 shows model 1 on every wheel. A slot with too
    // few models shows none and warns for itself.
    for (const TyresModel& slot : tyres)
        showOnly(slot.Models, id, "tyre");
}

void QV_PlayerCustomiz::checkTyres() {
    showTyre(Settings::getInt(StoredKeys::PlayerTyres(playerID), 0));
}

void QV_PlayerCustomiz::checkSpoilers() {
    const std::string key = StoredKeys::PlayerSpoilers(playerID);
    // Id 0 is a real spoiler, so a default of 0 could not mean "none"; hasKey tells a missing
    // choice from item 0. Decals work the same way.
    showOnly(spoilers, Settings::hasKey(key) ? Settings::getInt(key) : kNone, "spoiler");
}

void QV_PlayerCustomiz::checkDecals() {
    const std::string key = StoredKeys::PlayerDecals(playerID);
    showOnly(decals, Settings::hasKey(key) ? Settings::getInt(key) : kNone, "decal");
}

engine::Color QV_PlayerCustomiz::colorOf(int colorID) const {
    // With four palette entries, ids 1 to 3 take their entry, while 0, 4 and -1 give defaultColor,
    // whatever entry 0 holds.
    if (colorID <= 0 || colorID >= static_cast<int>(colors.size())) return defaultColor;
    return colors[colorID];
}

void QV_PlayerCustomiz::checkColor() {
    if (paint.empty()) return;
    const engine::Color c = colorOf(Settings::getInt(StoredKeys::PlayerColor(playerID), 0));
    // These materials are shared, so the colour shows on whatever else uses them.
    for (const auto& material : paint)
        if (material) material->color = c;
}

void QV_PlayerCustomiz::updateTyres() {
    // Nothing is stored, so the next checkTyres brings the stored tyre back.
    showTyre(activeTyresID);
}

void QV_PlayerCustomiz::updateSpoilers() {
    showOnly(spoilers, activeSpoilerID, "spoiler");
}

void QV_PlayerCustomiz::updateDecals() {
    showOnly(decals, activeDecalsID, "decal");
}

void QV_PlayerCustomiz::buyTyres() {
    updateTyres();
    // The choice has one key per character and is overwritten by the next purchase. The purchase
    // key also contains the item id, so tyres bought earlier stay marked. No coins are taken here
    // or in the other two buy methods.
    Settings::setInt(StoredKeys::PlayerTyres(playerID), activeTyresID);
    Settings::setInt(StoredKeys::tyrePurchased(playerID, activeTyresID), kBought);
}

void QV_PlayerCustomiz::buySpoilers() {
    updateSpoilers();
    Settings::setInt(StoredKeys::PlayerSpoilers(playerID), activeSpoilerID);
    Settings::setInt(StoredKeys::spoilerPurchased(playerID, activeSpoilerID), kBought);
}

void QV_PlayerCustomiz::buyDecals() {
    updateDecals();
    Settings::setInt(StoredKeys::PlayerDecals(playerID), activeDecalsID);
    Settings::setInt(StoredKeys::decalsPurchased(playerID, activeDecalsID), kBought);
}
