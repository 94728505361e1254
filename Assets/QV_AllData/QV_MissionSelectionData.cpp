/*
 * Runs the screen on which the player picks a mode and then a level. start builds the two level
 * grids from their panels and locks them by stored progress; playMode then opens a grid or goes
 * directly to loading. Every way out of the screen shows the loading picture and schedules a
 * delayed step by name, which hides the banner and loads the scene. The choice travels in
 * CurrentMission and the stored Mode, so both must be set before that step runs.
 */
#include "QV_AllData/QV_MissionSelectionData.h"

#include "AdPkg/AdsManager.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <charconv>
#include <optional>

using engine::Settings;

ENGINE_COMPONENT(QV_MissionSelectionData);

namespace {
constexpr float kLoadDelay = 5.0f;
constexpr const char* kRunnerScene = "Zerido Vororid Scene";
constexpr const char* kOpenWorldScene = "Tovin_Parkour";

// A level button's number: its object name, decimal digits only.
std::optional<int> levelNumber(const std::string& name) {
    int n = 0;
    // from_chars would accept a leading minus sign, so the digits are checked first. The empty
    // name needs its own test because all_of is true for an empty range.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), n);
    // A run of digits too large for int makes from_chars report an error, so the name is rejected
    // instead of giving a wrong number. "007" passes as 7.
    if (err != std::errc{} || end != name.data() + name.size()) return std::nullopt;
    return n;
}

void loadByName(const std::string& name) {
    engine::SceneManager::loadSceneAsync(name);
}
} // namespace

void QV_MissionSelectionData::fields(engine::Fields& f) {
    f("PreviousScene", PreviousScene);
    f("NextScene", NextScene);
    f("Locked", Locked);
    f("PlayableLevels", PlayableLevels);
    f("LoadingScreen", LoadingScreen);
    f("LevelsPanel", LevelsPanel);
    f("LevelsPanelRunner", LevelsPanelRunner);
    f("ModeSelection", ModeSelection);
    f("LevelSelection", LevelSelection);
    f("LevelSelectionRunner", LevelSelectionRunner);
    f("mode3Locked", mode3Locked);
    f("mode4locked", mode4locked);
}

// dsa, loadopen and QE are also the names handed to invoke below, so these strings and those calls
// must be changed together.
void QV_MissionSelectionData::ops(engine::Ops& o) {
    o("playMode", &QV_MissionSelectionData::playMode);
    o("unlockMode", &QV_MissionSelectionData::unlockMode);
    o("BackBtn", &QV_MissionSelectionData::BackBtn);
    o("SHOWINT", &QV_MissionSelectionData::SHOWINT);
    o("PlayLevel", &QV_MissionSelectionData::PlayLevel);
    o("dsa", &QV_MissionSelectionData::dsa);
    o("loadopen", &QV_MissionSelectionData::loadopen);
    o("QE", &QV_MissionSelectionData::QE);
}

void QV_MissionSelectionData::awake() {
    instance = this;
}

void QV_MissionSelectionData::start() {
    // The scene before may have left time stopped or the sound paused; this screen starts with
    // both running.
    engine::Time::setTimeScale(1.0f);
    engine::AudioListener::setPause(false);
    engine::setActiveIfPresent(LoadingScreen, false);

    // Wiring comes before lockGrid, which walks the button lists filled here and would find them
    // empty otherwise.
    wireGrid(LevelsPanel, LevelsBtn);
    wireGrid(LevelsPanelRunner, LevelsBtnRunner);

    engine::setActiveIfPresent(ModeSelection, true);
    engine::setActiveIfPresent(LevelSelection, false);
    engine::setActiveIfPresent(LevelSelectionRunner, false);
    lockGrid(LevelsBtn, QV_HiddenData::instance.Mission());
    lockGrid(LevelsBtnRunner, QV_HiddenData::instance.MissionRunner());

    engine::setActiveIfPresent(mode3Locked, false);
    engine::setActiveIfPresent(mode4locked, false);
    if (AdsManager::instance) AdsManager::instance->ShowRectBanner();
    engine::analytics::Analytics::logEvent("LevelSelection");
}

void QV_MissionSelectionData::wireGrid(const engine::Ref<engine::Object>& panel,
                                       std::vector<engine::Ref<engine::Button>>& buttons) {
    if (!panel) return;
    struct Numbered {
        int number;
        engine::Button* button;
    };
    std::vector<Numbered> found;
    for (engine::Button* b : panel->getComponentsInChildren<engine::Button>(false)) {
        if (const auto n = levelNumber(b->object().name))
            found.push_back({*n, b});
        else
            engine::Log::error("QV_MissionSelectionData: level button \"" + b->object().path() +
                               "\" is not named by its level number; it is left out of the grid");
    }
    // The order is by number, so 10 follows 9 rather than 1. Buttons sharing a number keep the
    // order in which they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    // The listener tests this reference before using it, so a click that arrives once the screen
    // is gone does nothing.
    const engine::Ref<QV_MissionSelectionData> self(this);
    for (const Numbered& n : found) {
        // The index is the button's place in the list, not its name. Starting from an empty list,
        // buttons named 1, 2 and 5 call PlayLevel with 0, 1 and 2, so a gap in the names shifts
        // the later levels down.
        const int index = static_cast<int>(buttons.size());
        n.button->onClick.addListener(
            [self, index] {
                if (self) self->PlayLevel(index);
            },
            this);
        buttons.emplace_back(n.button);
    }
}

// A button opens when its index is below PlayableLevels and, while Locked is set, also below
// openLevels. With PlayableLevels 6 and openLevels 3, indices 0 to 2 open; with openLevels 9,
// indices 0 to 5 open and the rest stay shut.
void QV_MissionSelectionData::lockGrid(std::vector<engine::Ref<engine::Button>>& buttons, int openLevels) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* b = buttons[i].get();
        if (!b) continue;
        const int level = static_cast<int>(i);
        const bool playable = level < PlayableLevels;
        const bool open = playable && (!Locked || level < openLevels);
        engine::Object* overlay = b->object().child(1);
        b->interactable = open;
        // With Locked off, a button beyond PlayableLevels is disabled but its overlay is left as
        // the scene set it.
        if (open || Locked) {
            if (overlay)
                overlay->setActive(!open);
            else
                engine::Log::warning("QV_MissionSelectionData: level button \"" + b->object().path() +
                                     "\" has no lock overlay (child 1)");
        }
    }
}

// The mode is kept in two places: ModeID in the profile, written here for any value, and
// StoredKeys::Mode, written by the individual cases. dsa reads the second one to pick the scene.
void QV_MissionSelectionData::playMode(int mode) {
    QV_HiddenData::instance.setModeID(mode);
    switch (mode) {
    case 1:
        QV_MangeMusic::playClick();
        engine::setActiveIfPresent(ModeSelection, false);
        engine::setActiveIfPresent(LevelSelection, true);
        Settings::setInt(StoredKeys::Mode, 1);
        break;
    case 2:
        QV_MangeMusic::playClick();
        engine::setActiveIfPresent(ModeSelection, false);
        engine::setActiveIfPresent(LoadingScreen, true);
        // The open world has no level to choose, so this goes directly to loading and
        // CurrentMission keeps its earlier value.
        invoke("loadopen", kLoadDelay);
        if (AdsManager::instance) AdsManager::instance->ShowRectBanner();
        Settings::setInt(StoredKeys::Mode, 2);
        break;
    case 3:
        engine::setActiveIfPresent(ModeSelection, false);
        // Only the grid opens here. A click in it reaches PlayLevel, and dsa then finds Mode 3 and
        // loads the runner scene.
        engine::setActiveIfPresent(LevelSelectionRunner, true);
        Settings::setInt(StoredKeys::Mode, 3);
        break;
    case 4:
        // 2 is the value unlockMode stores for an unlocked mode; a missing key reads as 0 and
        // counts as locked.
        if (Settings::getInt(StoredKeys::UnlockMode4, 0) == 2) {
            engine::setActiveIfPresent(ModeSelection, false);
            engine::setActiveIfPresent(LoadingScreen, true);
            // PlayLevel only schedules dsa, so the Mode written just after it is in place when dsa
            // reads it 5 s later.
            PlayLevel(0);
            Settings::setInt(StoredKeys::Mode, 4);
        }
        break;
    default:
        break;
    }
    QV_MangeMusic::playClick();
}

void QV_MissionSelectionData::unlockMode(int mode) {
    if (mode == 4) {
        engine::setActiveIfPresent(mode4locked, false);
        Settings::setInt(StoredKeys::UnlockMode4, 2);
    } else if (mode == 3) {
        engine::setActiveIfPresent(mode3Locked, false);
        Settings::setInt(StoredKeys::UnlockMode3, 2);
    }
}

void QV_MissionSelectionData::BackBtn() {
    QV_MangeMusic::playClick();
    engine::setActiveIfPresent(LoadingScreen, true);
    if (AdsManager::instance) AdsManager::instance->ShowAdInterstitial();
    invoke("QE", kLoadDelay);
}

void QV_MissionSelectionData::SHOWINT() {
    if (AdsManager::instance) AdsManager::instance->ShowAdInterstitial();
}

// Takes the 0-based index, so in a grid without gaps the button named 3 arrives here as 2. Both
// grids and mode 4 come through here; which scene follows is left to dsa.
void QV_MissionSelectionData::PlayLevel(int level) {
    QV_HiddenData::instance.CurrentMission = level;
    engine::setActiveIfPresent(LoadingScreen, true);
    QV_MangeMusic::playClick();
    if (AdsManager::instance) AdsManager::instance->ShowAdInterstitial();
    invoke("dsa", kLoadDelay);
}

void QV_MissionSelectionData::dsa() {
    // The banner is hidden at this point, not when the level is chosen, so it can stay up during
    // the loading delay.
    if (AdsManager::instance) AdsManager::instance->HideRectBanner();
    // Modes 1 and 4 share NextScene, as does a missing key, which reads as 0.
    if (Settings::getInt(StoredKeys::Mode, 0) == 3)
        loadByName(kRunnerScene);
    else
        loadByName(std::string(SceneName(NextScene)));
}

void QV_MissionSelectionData::loadopen() {
    if (AdsManager::instance) AdsManager::instance->HideRectBanner();
    loadByName(kOpenWorldScene);
}

void QV_MissionSelectionData::QE() {
    if (AdsManager::instance) AdsManager::instance->HideRectBanner();
    loadByName(std::string(SceneName(PreviousScene)));
}
