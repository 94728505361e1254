#include "QV_AllData/QV_Customize.h"

#include "QV_AllData/CameraGlide.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/QV_SelectPlayers.h"
#include "QV_AllData/StoredKeys.h"
#include "Tovin_Characters/QV_PlayerCustomiz.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/ui/Text.h"

using engine::Settings;

ENGINE_COMPONENT(QV_Customize);

namespace {
// A purchase key counts only when it holds exactly this value; a missing key reads as 0, which
// means not bought.
constexpr int kBought = 2;
// Share of the way to a tab's viewpoint the camera covers each frame at 60 frames a second.
constexpr float kTabGlide = 0.5f;

// Fetched at each use and not cached, because the shown model can change while the panel lives.
// Callers have to stop or fall back on null.
QV_PlayerCustomiz* holder() {
    QV_PlayerCustomiz* h = QV_PlayerCustomiz::instance.get();
    if (!h) engine::Log::warning("QV_Customize: no character model with a QV_PlayerCustomiz is shown");
    return h;
}
} // namespace

void QV_Customize::fields(engine::Fields& f) {
    f("defaultColor", defaultColor);
    f("allColors", allColors);
    f("UI_ColorsObj", UI_ColorsObj);
    f("Players", Players);
    f("UI_of_Tyres", UI_of_Tyres);
    f("UI_of_Spoilers", UI_of_Spoilers);
    f("Decals_UI", Decals_UI);
    f("Purchasing_successful", Purchasing_successful);
    f("No_Cash", No_Cash);
    f("buy_button_of_colors", buy_button_of_colors);
    f("buyTyresBtn", buyTyresBtn);
    f("buySpoilerBtn", buySpoilerBtn);
    f("buyDecalsBtn", buyDecalsBtn);
    f("colorBar", colorBar);
    f("tyreBar", tyreBar);
    f("cameraColorPosition", cameraColorPosition);
    f("cameraTyrePosition", cameraTyrePosition);
    f("cameraSpoilerPosition", cameraSpoilerPosition);
    f("cameraDecalsPosition", cameraDecalsPosition);
    f("colorPosition", colorPosition);
    f("tyrePosition", tyrePosition);
    f("spoilerPosition", spoilerPosition);
    f("decalsPosition", decalsPosition);
    f("activeColorID", activeColorID);
}

void QV_Customize::ops(engine::Ops& o) {
    o("RGB_", &QV_Customize::RGB_);
    o("tyres", &QV_Customize::tyres);
    o("Spoilers", &QV_Customize::Spoilers);
    o("Decals", &QV_Customize::Decals);
    o("engines", &QV_Customize::engines);
    o("updateColor", &QV_Customize::updateColor);
    o("buyColor", &QV_Customize::buyColor);
    o("CheckTyres", &QV_Customize::CheckTyres);
    o("buyTyres", &QV_Customize::buyTyres);
    o("Check_Spoiler_", &QV_Customize::Check_Spoiler_);
    o("buySpoiler", &QV_Customize::buySpoiler);
    o("updateDecals", &QV_Customize::updateDecals);
    o("buyDecals", &QV_Customize::buyDecals);
    o("ReverseButton", &QV_Customize::ReverseButton);
    o("buttonmusicPlay", &QV_Customize::buttonmusicPlay);
    o("Yes_Puchase_clr", &QV_Customize::Yes_Puchase_clr);
    o("Yes_Purchase_Tyr", &QV_Customize::Yes_Purchase_Tyr);
    o("isSpoilerPurchased", &QV_Customize::isSpoilerPurchased);
    o("isDecalPurchased", &QV_Customize::isDecalPurchased);
    o("Exe_Start", &QV_Customize::Exe_Start);
}

// The pointers refer to this panel's own fields, so a record is good only while the panel exists.
// Decal leaves the switch and takes the last return, which gives every kind a complete record.
QV_Customize::KindInfo QV_Customize::info(Kind kind) {
    switch (kind) {
    case Kind::Color:
        return {&UI_ColorsObj, &buy_button_of_colors, &StoredKeys::PlayerColor};
    case Kind::Tyre:
        return {&UI_of_Tyres, &buyTyresBtn, &StoredKeys::PlayerTyres};
    case Kind::Spoiler:
        return {&UI_of_Spoilers, &buySpoilerBtn, &StoredKeys::PlayerSpoilers};
    case Kind::Decal:
        break;
    }
    return {&Decals_UI, &buyDecalsBtn, &StoredKeys::PlayerDecals};
}

bool QV_Customize::bought(Kind kind, int playerID, int item) {
    // The decal key is the starting choice and is replaced for the other three kinds. Item 0 gets
    // no special treatment here, so callers that treat it as free test for it first.
    std::string (*key)(int, int) = &StoredKeys::decalsPurchased;
    if (kind == Kind::Color) key = &StoredKeys::colorPurchased;
    if (kind == Kind::Tyre) key = &StoredKeys::tyrePurchased;
    if (kind == Kind::Spoiler) key = &StoredKeys::spoilerPurchased;
    return Settings::getInt(key(playerID, item), 0) == kBought;
}

// ---- opening, closing, glide ----

void QV_Customize::onEnable() {
    RGB_();
    // While the panel is open its tabs move the camera; the screen's glide home waits for the close.
    if (QV_SelectPlayers::instance) QV_SelectPlayers::instance->PosDefult = false;
    // The palette is shared by all characters, but colour 0 belongs to the shown model, so it is
    // replaced at every opening. An empty palette receives it as its first entry, which keeps id 0
    // valid.
    if (QV_PlayerCustomiz* shown = engine::Object::findObjectOfType<QV_PlayerCustomiz>()) {
        if (defaultColor) defaultColor->color = shown->defaultColor;
        if (allColors.empty())
            allColors.push_back(shown->defaultColor);
        else
            allColors[0] = shown->defaultColor;
    }
    engine::setActiveIfPresent(buy_button_of_colors, false);
    engine::setActiveIfPresent(buyTyresBtn, false);
    Yes_Puchase_clr();
    Yes_Purchase_Tyr();
    isSpoilerPurchased();
    isDecalPurchased();
    Exe_Start();
}

void QV_Customize::onDisable() {
    // Hands the camera back to the character screen, undoing the flag cleared in onEnable.
    if (QV_SelectPlayers::instance) QV_SelectPlayers::instance->PosDefult = true;
}

void QV_Customize::update() {
    // tab leaves exactly one flag set, but engines can leave the decal flag standing next to the
    // spoiler flag. The extra test on the decal line keeps two viewpoints from pulling the camera
    // in the same frame.
    if (colorPosition) updateCameraPosition(cameraColorPosition);
    if (tyrePosition) updateCameraPosition(cameraTyrePosition);
    if (spoilerPosition) updateCameraPosition(cameraSpoilerPosition);
    // The decal tab looks at the chest, where the decals sit.
    if (decalsPosition && !spoilerPosition) updateCameraPosition(cameraDecalsPosition);
}

void QV_Customize::updateCameraPosition(const engine::Ref<engine::Object>& viewpoint) {
    QV_SelectPlayers* screen = QV_SelectPlayers::instance.get();
    if (!screen || !screen->mainCamera || !viewpoint) return;
    CameraGlide::step(screen->mainCamera->transform(), viewpoint->transform(), kTabGlide);
}

void QV_Customize::Exe_Start() {
    engine::setActiveIfPresent(tyreBar, false);
    engine::setActiveIfPresent(colorBar, true);
}

// ---- tabs ----

void QV_Customize::tab(Kind kind) {
    // All four buy buttons go down on a tab change, since one may still be up for an item
    // previewed in the tab being left. It comes back when an unowned item is picked.
    colorPosition = kind == Kind::Color;
    tyrePosition = kind == Kind::Tyre;
    spoilerPosition = kind == Kind::Spoiler;
    decalsPosition = kind == Kind::Decal;
    for (Kind k : {Kind::Color, Kind::Tyre, Kind::Spoiler, Kind::Decal})
        engine::setActiveIfPresent(*info(k).buyButton, false);
}

void QV_Customize::RGB_() {
    tab(Kind::Color);
}
void QV_Customize::tyres() {
    tab(Kind::Tyre);
}
void QV_Customize::Spoilers() {
    tab(Kind::Spoiler);
}
void QV_Customize::Decals() {
    tab(Kind::Decal);
}

// Borrows the spoiler viewpoint, as there is no flag for this tab.
void QV_Customize::engines() {
    colorPosition = false;
    tyrePosition = false;
    spoilerPosition = true;
    engine::setActiveIfPresent(buyTyresBtn, false);
    engine::setActiveIfPresent(buy_button_of_colors, false);
}

// ---- picking ----

void QV_Customize::pick(Kind kind, int item) {
    buttonmusicPlay();
    const KindInfo k = info(kind);
    // Colours are limited by the palette because the id indexes allColors further down; the other
    // kinds are limited by their button lists. With 5 tyre buttons, ids 0 to 4 pass and 5 is
    // refused with a warning.
    const int count =
        kind == Kind::Color ? static_cast<int>(allColors.size()) : static_cast<int>(k.buttons->size());
    if (item < 0 || item >= count) {
        engine::Log::warning("QV_Customize: there is no item " + std::to_string(item) + " of that kind (" +
                             std::to_string(count) + " are offered)");
        return;
    }
    QV_PlayerCustomiz* h = holder();
    if (!h) return;
    // The item goes on the model before ownership is looked at, which is what makes the preview
    // work. Colour waits until the end because it is painted by this class and not by the holder.
    switch (kind) {
    case Kind::Color:
        break;
    case Kind::Tyre:
        h->activeTyresID = item;
        h->updateTyres();
        break;
    case Kind::Spoiler:
        h->activeSpoilerID = item;
        h->updateSpoilers();
        break;
    case Kind::Decal:
        h->activeDecalsID = item;
        h->updateDecals();
        break;
    }
    // For an unowned item 3 the buy button appears and the stored choice stays as it was, so going
    // back can restore the earlier look. For item 0 or a bought item the button hides and the
    // choice is saved at once.
    const bool owned = item == 0 || bought(kind, h->playerID, item);
    engine::setActiveIfPresent(*k.buyButton, !owned);
    if (owned) Settings::setInt(k.chosenKey(h->playerID), item);
    if (kind == Kind::Color) {
        paintCurrent(allColors[item]);
        // buy reads the previewed colour from here, whereas the ids of the other kinds are kept in
        // the holder.
        activeColorID = item;
    }
}

void QV_Customize::updateColor(int colorID) {
    pick(Kind::Color, colorID);
}
void QV_Customize::CheckTyres(int tyresID) {
    pick(Kind::Tyre, tyresID);
}
void QV_Customize::Check_Spoiler_(int SpoilerID) {
    pick(Kind::Spoiler, SpoilerID);
}
void QV_Customize::updateDecals(int DecalsID) {
    pick(Kind::Decal, DecalsID);
}

void QV_Customize::paintCurrent(const engine::Color& c) {
    QV_SelectPlayers* screen = QV_SelectPlayers::instance.get();
    if (!screen) return;
    // Players follows the order of the screen's roster, so it is indexed by Current_ and not by
    // the playerID used for the keys. The colour is written into the material itself and stays
    // until the next painting.
    const int index = screen->Current_;
    if (index < 0 || index >= static_cast<int>(Players.size())) {
        engine::Log::warning("QV_Customize: no materials to paint for roster entry " + std::to_string(index));
        return;
    }
    for (const auto& material : Players[index].playerMat)
        if (material) material->color = c;
}

// ---- buying ----

void QV_Customize::buy(Kind kind) {
    QV_HiddenData& profile = QV_HiddenData::instance;
    QV_PlayerCustomiz* h = holder();
    if (!h) return;
    const KindInfo k = info(kind);
    int item = 0;
    switch (kind) {
    case Kind::Color:
        item = activeColorID;
        break;
    case Kind::Tyre:
        item = h->activeTyresID;
        break;
    case Kind::Spoiler:
        item = h->activeSpoilerID;
        break;
    case Kind::Decal:
        item = h->activeDecalsID;
        break;
    }
    // Item 0 is free and a bought item is the player's already: neither is paid for (again).
    if (item == 0 || bought(kind, h->playerID, item)) {
        engine::setActiveIfPresent(*k.buyButton, false);
        return;
    }
    if (profile.Coins() < kPrice) {
        engine::setActiveIfPresent(No_Cash, true);
        return;
    }
    engine::Settings::Transaction purchase; // the price and the item reach the store together
    switch (kind) {
    case Kind::Color:
        if (item < 0 || item >= static_cast<int>(allColors.size())) return;
        paintCurrent(allColors[item]);
        Settings::setInt(StoredKeys::PlayerColor(h->playerID), item);
        profile.addCoins(-kPrice);
        Settings::setInt(StoredKeys::colorPurchased(h->playerID, item), kBought);
        break;
    case Kind::Tyre:
        h->buyTyres();
        profile.addCoins(-kPrice);
        break;
    case Kind::Spoiler:
        h->buySpoilers();
        profile.addCoins(-kPrice);
        break;
    case Kind::Decal:
        h->buyDecals();
        profile.addCoins(-kPrice);
        break;
    }
    engine::setActiveIfPresent(*k.buyButton, false);
    engine::setActiveIfPresent(Purchasing_successful, true);
    refreshLabels(kind);
}

void QV_Customize::buyColor() {
    buy(Kind::Color);
}
void QV_Customize::buyTyres() {
    buy(Kind::Tyre);
}
void QV_Customize::buySpoiler() {
    buy(Kind::Spoiler);
}
void QV_Customize::buyDecals() {
    buy(Kind::Decal);
}

// ---- back and labels ----

void QV_Customize::ReverseButton() {
    buttonmusicPlay();
    QV_PlayerCustomiz* h = holder();
    if (h) {
        const int stored = Settings::getInt(StoredKeys::PlayerColor(h->playerID), 0);
        // A stored id outside the palette, such as 9 with 6 colours, falls back to the model's own
        // colour. A missing key reads as 0, the entry that onEnable fills with that same colour.
        paintCurrent(stored >= 0 && stored < static_cast<int>(allColors.size()) ? allColors[stored]
                                                                                : h->defaultColor);
    }
    // The return to the character screen happens even when no model is shown; only the restoring
    // of the look depends on the holder.
    if (QV_SelectPlayers::instance) QV_SelectPlayers::instance->MoveBackToSelctionOfPlayer.invoke();
    if (h) {
        h->checkDecals();
        h->checkSpoilers();
        h->checkTyres();
    }
}

void QV_Customize::buttonmusicPlay() {
    QV_MangeMusic::playClick();
}

void QV_Customize::refreshLabels(Kind kind) {
    const QV_PlayerCustomiz* h = QV_PlayerCustomiz::instance.get();
    if (!h) return;
    const std::vector<engine::Ref<engine::Object>>& buttons = *info(kind).buttons;
    for (size_t i = 1; i < buttons.size(); ++i) {
        engine::Object* label = buttons[i] ? buttons[i]->child(0) : nullptr;
        engine::Text* text = label ? label->getComponent<engine::Text>() : nullptr;
        const bool owned = bought(kind, h->playerID, static_cast<int>(i));
        if (text) text->text = owned ? "Purchased" : "Price:100";
        // The price's coin goes with it.
        if (engine::Object* coin = label ? label->findChild("Coin") : nullptr) coin->setActive(!owned);
    }
}

void QV_Customize::Yes_Puchase_clr() {
    refreshLabels(Kind::Color);
}
void QV_Customize::Yes_Purchase_Tyr() {
    refreshLabels(Kind::Tyre);
}
void QV_Customize::isSpoilerPurchased() {
    refreshLabels(Kind::Spoiler);
}
void QV_Customize::isDecalPurchased() {
    refreshLabels(Kind::Decal);
}
