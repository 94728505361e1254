// Whole roads through the game, run as a player would: the real program loop over the real scenes,
// from the splash, with scripted touches and a fresh data folder.
#include "ScopedEnv.h"
#include "TempFolder.h"

#include "engine/app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

namespace {
class GameRoadTest : public ::testing::Test {
protected:
    const ScopedEnv assets{"PARKOUR_ASSETS", PARKOUR_ASSETS_DIR};
    const TempFolder data_{"road"};
    const std::filesystem::path dir_ = data_.path();

    // Runs the program; returns the exit status and leaves the printed state in state_.
    int run(std::vector<std::string> args, const json& script = nullptr) {
        args.insert(args.begin(), {"--headless", "--print-state", "--data-dir", dir_.string()});
        if (!script.is_null()) {
            const auto file = dir_ / "script.json";
            std::ofstream(file) << script.dump();
            args.push_back("--script");
            args.push_back(file.string());
        }
        std::ostringstream out, err;
        const int status = engine::Runner::run(args, out, err);
        err_ = err.str();
        state_ = out.str().empty() ? json() : json::parse(out.str());
        return status;
    }
    json settings() const { return state_.value("settings", json::object()); }

    // A full-screen ad holds the game from its show to its close, so what the game does after it comes
    // that much later: the roads close each ad kHold seconds after it shows (its close control comes
    // after 3 s). The splash shows the app-open ad 7.2 s in.
    static constexpr double kHold = 3.5;
    static constexpr double kAppOpenAt = 7.2;
    static json closeTheAd(double shownAt) { return {{"at", shownAt + kHold}, {"press", "AdOverlay/Close"}}; }

    // A first launch's timeline, in seconds from the start, in one place: when each screen is ready for
    // its next touch (the splash, the loading screens and each ad that holds the game take their time).
    static constexpr double kMenu = 12.6 + kHold;   // the menu, past the app-open ad and the first-run panels
    static constexpr double kRoster = 17.0 + kHold; // the character roster's Play
    static constexpr double kChoiceAd = 2.0;        // a choice's interstitial shows this long after it
    static constexpr double kBirds = 24.0 + 2 * kHold; // the bird roster's Play
    static constexpr double kModes = 31.0 + 2 * kHold; // the mode selection

    // The first run's way into the menu: the app-open ad, the daily reward, the first-run offers and
    // the name panel. With the app-open ad the steps after it come kHold later.
    static json firstRunIntoTheMenu(bool withAppOpenAd = true) {
        json steps = json::array();
        const double held = withAppOpenAd ? kHold : 0.0;
        if (withAppOpenAd) steps.push_back(closeTheAd(kAppOpenAt));
        steps.push_back({{"at", 11.0 + held}, {"press", "Canvas/DailyReward/Panel/Box/Claim"}});
        steps.push_back({{"at", 11.3 + held}, {"press", "Canvas/DailyReward/Panel/RewardPopup/Box/Ok"}});
        steps.push_back({{"at", 11.6 + held}, {"press", "Canvas/FirstRunOffers/Box/Continue"}});
        steps.push_back(
            {{"at", 12.0 + held}, {"type", "Canvas/EnterYourName/Box/NameField"}, {"text", "Ana"}});
        steps.push_back({{"at", 12.2 + held}, {"press", "Canvas/EnterYourName/Box/Save"}});
        return steps;
    }
    // On from the menu to the mode selection: Play, the first character (its Play at `rosterPlay`)
    // with the interstitial after the choice, and the first bird.
    static json intoTheModeSelection(double rosterPlay = kRoster) {
        json steps = firstRunIntoTheMenu();
        steps.push_back({{"at", kMenu}, {"press", "Canvas/PlayButton"}});
        steps.push_back({{"at", rosterPlay}, {"press", "Canvas/Selection/Play"}});
        steps.push_back(closeTheAd(rosterPlay + kChoiceAd));
        steps.push_back({{"at", kBirds}, {"press", "Canvas/Selection/Play"}});
        return steps;
    }

    json state_;
    std::string err_;
};
} // namespace

TEST_F(GameRoadTest, FirstAndSecondLaunchEndInTheMenu) {
    const json closeAppOpen = {{"steps", {closeTheAd(kAppOpenAt)}}};
    ASSERT_EQ(run({"--seconds", "16"}, closeAppOpen), 0) << err_;
    EXPECT_EQ(state_["scene"], "QV_GameMenu");
    EXPECT_EQ(settings()["go"], 1);
    EXPECT_FALSE(settings().contains("1time"));
    ASSERT_EQ(run({"--seconds", "16"}, closeAppOpen), 0) << err_;
    EXPECT_EQ(settings()["go"], 2);
    EXPECT_EQ(settings()["1time"], 1);
}

TEST_F(GameRoadTest, NamePlayAndMissionLevelOneReachThePlayScene) {
    constexpr double kLevel = kModes + 0.5;
    json steps = intoTheModeSelection();
    for (json s : {json{{"at", kModes}, {"press", "Canvas/ModeSelection/Mode1"}},
                   json{{"at", kLevel}, {"press", "Canvas/LevelSelection/Levels/1"}},
                   closeTheAd(kLevel + kChoiceAd), // the interstitial after the level
                   json{{"at", kModes + 9.0 + kHold}, {"stop", true}}})
        steps.push_back(s);
    ASSERT_EQ(
        run({"--seconds", "60", "--watch", "Missions/M1", "--watch", "Missions/M2"}, {{"steps", steps}}), 0)
        << err_;
    EXPECT_EQ(state_["scene"], "QV_PlayGame");
    // Level 1 is mission index 0: its content is shown, the others' gone (a fresh run's index is 1).
    EXPECT_EQ(state_["objects"]["Missions/M1"]["active"], true);
    EXPECT_TRUE(state_["objects"]["Missions/M2"].is_null());
    EXPECT_EQ(settings()["PlayerName"], "Ana");
    EXPECT_EQ(settings()["Mode"], 1);
}

// From the menu: the character roster paged, the second character bought with the first daily
// reward's coins and chosen, a bird chosen, and on to the mode selection.
TEST_F(GameRoadTest, BuyAndChooseACharacterThenABirdOnToTheModeSelection) {
    json steps = intoTheModeSelection(kRoster + 0.5);
    for (json s : {json{{"at", kRoster - 0.8}, {"press", "Canvas/Selection/Next"}},
                   json{{"at", kRoster - 0.5}, {"press", "Canvas/Selection/Next"}},
                   json{{"at", kRoster - 0.2}, {"press", "Canvas/Selection/Prev"}},
                   json{{"at", kRoster + 0.1}, {"press", "Canvas/Selection/BuyCoins"}},
                   json{{"at", kModes}, {"stop", true}}})
        steps.push_back(s);
    ASSERT_EQ(run({"--seconds", "40", "--watch", "Canvas/Balances/Coins/Value"}, {{"steps", steps}}), 0)
        << err_;
    EXPECT_EQ(state_["scene"], "QV_MissionSelectionData");
    EXPECT_EQ(settings()["coins"], 0) << "the daily reward's 100 coins paid for the character";
    EXPECT_EQ(settings()["UnlockedPlayer1"], "Purchased");
    EXPECT_EQ(settings()["selectedPlayer"], 1);
    EXPECT_EQ(settings()["ChoosenCharacter"], 1);
    EXPECT_EQ(settings()["selectedBird"], 0);
}

TEST_F(GameRoadTest, ModeTwoReachesTheOpenWorld) {
    json steps = intoTheModeSelection();
    steps.push_back({{"at", kModes}, {"press", "Canvas/ModeSelection/Mode2"}});
    steps.push_back({{"at", kModes + 9.0}, {"stop", true}});
    ASSERT_EQ(run({"--seconds", "60"}, {{"steps", steps}}), 0) << err_;
    EXPECT_EQ(state_["scene"], "Tovin_Parkour");
    EXPECT_EQ(settings()["Mode"], 2);
}

TEST_F(GameRoadTest, ModeFourStartsMissionZeroOnceUnlocked) {
    const json steps = {{"steps",
                         {{{"at", 0.5}, {"press", "Canvas/ModeSelection/Mode4"}}, // locked: only the click
                          {{"at", 1.0}, {"press", "Canvas/ModeSelection/UnlockChallenge"}},
                          {{"at", 1.5}, {"press", "Canvas/ModeSelection/Mode4"}},
                          {{"at", 8.0}, {"stop", true}}}}};
    ASSERT_EQ(run({"--scene", "QV_MissionSelectionData", "--seconds", "10", "--watch", "Missions/M1",
                   "--watch", "Missions/M2"},
                  steps),
              0)
        << err_;
    EXPECT_EQ(state_["scene"], "QV_PlayGame");
    EXPECT_EQ(settings()["UnlockMode4"], 2);
    EXPECT_EQ(settings()["Mode"], 4);
    EXPECT_EQ(state_["objects"]["Missions/M1"]["active"], true); // mission index 0
    EXPECT_TRUE(state_["objects"]["Missions/M2"].is_null());
}

TEST_F(GameRoadTest, FiveWatchedAdsRemoveAds) {
    json steps = firstRunIntoTheMenu();
    steps.push_back({{"at", kMenu}, {"press", "Canvas/Offers/RemoveAds"}});
    double t = kMenu + 0.4;
    for (int i = 0; i < 5; ++i, t += 8.5) {
        steps.push_back({{"at", t}, {"press", "Canvas/RemoveAdPanel/Box/Watch"}});
        steps.push_back({{"at", t + 0.3}, {"press", "AdsService/ConfirmPanel/Box/Yes"}});
        steps.push_back({{"at", t + 5.6}, {"press", "AdOverlay/Close"}}); // watched to its end
        steps.push_back({{"at", t + 6.0}, {"press", "AdsService/RewardPanel/Box/Ok"}});
    }
    steps.push_back({{"at", t}, {"stop", true}});
    ASSERT_EQ(run({"--seconds", "80"}, {{"steps", steps}}), 0) << err_;
    EXPECT_EQ(settings()["removeads_"], 5);
    EXPECT_EQ(settings()["RemoveAds"], "true");
    std::ifstream events(dir_ / "analytics.jsonl");
    std::string line, all;
    while (std::getline(events, line))
        all += json::parse(line)["event"].get<std::string>() + " ";
    EXPECT_NE(all.find("MainMenu"), std::string::npos) << all;
}

TEST_F(GameRoadTest, WithoutFillTheOfferShowsTheNoAdMessageAndStoresNothing) {
    std::ofstream(dir_ / "ads-network.json") << R"({"appOpen": {"fill": false}, "banner": {"fill": false},
        "interstitial": {"fill": false}, "rewarded": {"fill": false}})";
    json steps = firstRunIntoTheMenu(false);
    steps.push_back({{"at", kMenu - kHold}, {"press", "Canvas/Offers/RemoveAds"}}); // no app-open ad held it
    double t = kMenu - kHold + 0.4;
    for (int i = 0; i < 5; ++i, t += 1.0) {
        steps.push_back({{"at", t}, {"press", "Canvas/RemoveAdPanel/Box/Watch"}});
        steps.push_back({{"at", t + 0.5}, {"press", "AdsService/MessagePanel/Box/Ok"}}); // only if it showed
    }
    steps.push_back({{"at", t}, {"stop", true}});
    ASSERT_EQ(run({"--seconds", "30"}, {{"steps", steps}}), 0) << err_;
    EXPECT_FALSE(settings().contains("removeads_"));
    EXPECT_FALSE(settings().contains("RemoveAds"));
}

// From the level grid, level 1 played through with no steering: its reward, the next level opened, and
// the next level's mission reloaded through the loading screen.
TEST_F(GameRoadTest, LevelOneRunsByItselfToItsRewardAndTheNextLevel) {
    constexpr double kFinishedBy = 110.0; // the start at 8 s, about 95 s of running, the panel 1 s later
    const json steps = {{"steps",
                         {{{"at", 0.5}, {"press", "Canvas/ModeSelection/Mode1"}},
                          {{"at", 1.0}, {"press", "Canvas/LevelSelection/Levels/1"}},
                          {{"at", 8.0}, {"press", "Canvas/StartScreen/StartButton"}},
                          {{"at", kFinishedBy}, {"press", "Canvas/Mission/Accomplish/Box/Next"}},
                          {{"at", kFinishedBy + 8.0}, {"stop", true}}}}};
    ASSERT_EQ(run({"--scene", "QV_MissionSelectionData", "--seconds", "200", "--watch",
                   "Canvas/Mission/Level/Label"},
                  steps),
              0)
        << err_;
    EXPECT_EQ(state_["scene"], "QV_PlayGame");
    EXPECT_EQ(settings()["Level"], 2);
    EXPECT_EQ(settings()["coins"], 100);
    EXPECT_EQ(state_["objects"]["Canvas/Mission/Level/Label"]["text"], "LEVEL 2");
}

// The whole road of a first launch into the first mission and on: splash, menu, the selection
// screens, mode 1, level 1 (its interstitial closed), the start button, the finish with its
// interstitial, the accomplish panel and the next level.
TEST_F(GameRoadTest, FirstLaunchPlaysLevelOneToTheNextLevel) {
    constexpr double kLevel = kModes + 0.5;           // level 1 chosen
    constexpr double kStart = kLevel + 6.5 + kHold;   // its start screen, past the interstitial after it
    constexpr double kFinishAd = kStart + 92.8;       // the interstitial after the finish shows
    constexpr double kNext = kFinishAd + kHold + 4.2; // the accomplish panel's Next
    json steps = intoTheModeSelection();
    for (json s :
         {json{{"at", kModes}, {"press", "Canvas/ModeSelection/Mode1"}},
          json{{"at", kLevel}, {"press", "Canvas/LevelSelection/Levels/1"}}, closeTheAd(kLevel + kChoiceAd),
          json{{"at", kStart}, {"press", "Canvas/StartScreen/StartButton"}}, closeTheAd(kFinishAd),
          json{{"at", kNext}, {"press", "Canvas/Mission/Accomplish/Box/Next"}},
          json{{"at", kNext + 8.0}, {"stop", true}}})
        steps.push_back(s);
    ASSERT_EQ(run({"--seconds", "170", "--watch", "Canvas/Mission/Level/Label"}, {{"steps", steps}}), 0)
        << err_;
    EXPECT_EQ(state_["scene"], "QV_PlayGame");
    EXPECT_EQ(settings()["Level"], 2);
    EXPECT_EQ(settings()["coins"], 200) << "the first daily reward and the mission's 100";
    EXPECT_EQ(settings()["gems"], 1);
    EXPECT_EQ(state_["objects"]["Canvas/Mission/Level/Label"]["text"], "LEVEL 2");
}

// The open world from the mode selection: mode 2, then the forward axis held. The character runs
// more than 20 units along its street, stays on the ground and takes the letter cube on its way.
TEST_F(GameRoadTest, ModeTwoHeldForwardRunsAcrossTheOpenWorldAndTakesALetter) {
    const auto road = [](double stop) {
        return json{{"steps",
                     {{{"at", 1.0}, {"press", "Canvas/ModeSelection/Mode2"}},
                      {{"at", 8.0}, {"axis", "Vertical"}, {"value", 1.0}},
                      {{"at", stop}, {"stop", true}}}}};
    };
    std::vector<std::string> args = {"--scene", "QV_MissionSelectionData", "--seconds", "30",
                                     "--watch", "Players/Amazon"};
    for (int k = 0; k < 4; ++k) {
        args.push_back("--watch");
        args.push_back("Canvas/HUD/Letters/Slot" + std::to_string(k) + "/Found");
    }
    ASSERT_EQ(run(args, road(8.0)), 0) << err_;
    ASSERT_EQ(state_["scene"], "Tovin_Parkour");
    const json before = state_["objects"]["Players/Amazon"]["position"];
    ASSERT_EQ(run(args, road(16.0)), 0) << err_;
    const json after = state_["objects"]["Players/Amazon"]["position"];
    const double dx = after[0].get<double>() - before[0].get<double>();
    const double dz = after[2].get<double>() - before[2].get<double>();
    EXPECT_GT(std::sqrt(dx * dx + dz * dz), 20.0);
    EXPECT_GT(after[1].get<double>(), -0.05);
    EXPECT_EQ(settings()["Mode"], 2);
    int letters = 0;
    for (int k = 0; k < 4; ++k)
        letters +=
            state_["objects"]["Canvas/HUD/Letters/Slot" + std::to_string(k) + "/Found"]["active"] ? 1 : 0;
    EXPECT_EQ(letters, 1);
}

// The runner levels from the mode selection: mode 3, level 1, then a swipe up before each hurdle and
// a swipe down before the low bar; the character crosses the finish, whose banner shows, and the
// mission manager's accomplish pays the level's reward and opens runner level 2.
TEST_F(GameRoadTest, ModeThreeLevelOneIsFinishedWithSwipes) {
    const auto up = [](double at) {
        return json{{"at", at}, {"touch", {640, 500}}, {"to", {640, 300}}, {"seconds", 0.15}};
    };
    const auto down = [](double at) {
        return json{{"at", at}, {"touch", {640, 300}}, {"to", {640, 500}}, {"seconds", 0.15}};
    };
    const json script = {{"steps",
                          {{{"at", 1.0}, {"press", "Canvas/ModeSelection/Mode3"}},
                           {{"at", 1.5}, {"press", "Canvas/LevelSelectionRunner/Levels/1"}},
                           up(9.0),
                           down(11.9),
                           up(14.0),
                           {{"at", 22.0}, {"stop", true}}}}};
    ASSERT_EQ(run({"--scene", "QV_MissionSelectionData", "--seconds", "30", "--watch", "Canvas/FinishBanner",
                   "--watch", "Canvas/MissionAccomplish"},
                  script),
              0)
        << err_;
    EXPECT_EQ(state_["scene"], "Zerido Vororid Scene");
    EXPECT_EQ(settings()["Mode"], 3);
    EXPECT_EQ(state_["objects"]["Canvas/FinishBanner"]["active"], true);
    EXPECT_EQ(state_["objects"]["Canvas/MissionAccomplish"]["active"], true);
    EXPECT_EQ(settings()["LevelRunner"], 2);
    EXPECT_EQ(settings()["coins"], 50) << "level 1's reward";
    EXPECT_EQ(settings()["gems"], 1);
}
