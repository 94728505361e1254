#pragma once
#include <array>
#include <string>

// Every key the game keeps in the settings store, in one place. Use these names instead of
// writing the key text again. Keys are case-sensitive: `removeads`, `removeads_` and `RemoveAds`
// are three different keys.
//
// Composite keys join a fixed text and decimal numbers without separator or leading zeros
// (UnlockedPlayer(12) is "UnlockedPlayer12"). Keys of two numbers (a character and an item) keep that
// form for characters 0 to 9, so the settings stored so far keep their keys ("colorPurchased34"); a
// character of more digits (or below 0) is followed by a '_' ("colorPurchased11_2"), so that no two
// pairs share a key (character 1 with item 12 is "colorPurchased112", character 11 with item 2 is not).
struct StoredKeys {
    // Profile (QV_HiddenData)
    static constexpr const char* coins = "coins";                   // int, 0
    static constexpr const char* gems = "gems";                     // int, 0
    static constexpr const char* selectedPlayer = "selectedPlayer"; // int, 0
    static constexpr const char* selectedBird = "selectedBird";     // int, 0
    static constexpr const char* Level = "Level";                   // int, 1: open mission levels
    static constexpr const char* LevelRunner = "LevelRunner";       // int, 1: open runner levels
    static constexpr const char* playMode = "playMode";             // int, 1: last chosen mode
    static constexpr const char* removeads = "removeads";           // int, 0: 1 once all unlocked by ads

    // Mode and level selection. Mode: int, 0; 1 missions, 2 open world, 3 runner, 4 missions from 0
    static constexpr const char* Mode = "Mode";
    static constexpr const char* UnlockMode3 = "UnlockMode3"; // int, 0: 2 = unlocked
    static constexpr const char* UnlockMode4 = "UnlockMode4"; // int, 0: 2 = unlocked

    // Launch and first run
    static constexpr const char* go = "go";                 // int, 0: launch counter
    static constexpr const char* oneTime = "1time";         // int, 0: 1 = first-run steps are over
    static constexpr const char* PlayerName = "PlayerName"; // string, ""
    static constexpr const char* Character = "Character";   // int, 0: avatar 0..5

    // Flags reset to 0 at every launch
    static constexpr const char* onamb = "onamb";       // int: 1 = showcase model aside, rect banner shown
    static constexpr const char* appop = "appop";       // int: 1 once the main menu has started
    static constexpr const char* remv = "remv";         // int
    static constexpr const char* freespin = "freespin"; // int: 1 = next prize-wheel spin is free

    // Main menu settings
    static constexpr const char* sound = "sound"; // string, absent = "on": "on" / "off"
    static constexpr const char* QualityLevel =
        "QualityLevel"; // string, absent = "High": "Low" / "Medium" / "High"

    // Ad-earned offers and store panel
    static constexpr const char* removeads_ = "removeads_";               // int, 0: complete at 5
    static constexpr const char* UnLockAllPlayers_ = "UnLockAllPlayers_"; // int, 0: complete at 3
    static constexpr const char* UnLockAlllevels_ = "UnLockAlllevels_";   // int, 0: complete at 3
    static constexpr const char* UnLockAll_ = "UnLockAll_";               // int, 0: complete at 8
    static constexpr const char* RemoveAds = "RemoveAds";                 // string, "": "true" = ads removed
    static constexpr const char* FiveThousand_ = "FiveThousand_";         // int, 0
    static constexpr const char* Thousand_ = "Thousand_";                 // int, 0

    // Race menu and race levels
    static constexpr const char* ChoosenCharacter =
        "ChoosenCharacter";                     // int, 0 (race menu stores 11 when missing)
    static constexpr const char* Gold = "Gold"; // int, 0
    static constexpr const char* LevelProgression =
        "LevelProgression"; // int, 2: build index of the next race level
    // Race characters by model id 0..16; string "True" / "False", absent = not yet shown.
    static constexpr std::array<const char*, 17> raceCharacters = {
        "Amazon", "Baseball", "BioHaz",   "Boxer",  "Clown",  "FlatyBoss", "Footballer", "Goalkeeper", "Hero",
        "Hockey", "Karate",   "Repairer", "Roller", "Skater", "Skier",     "Tennis",     "Volleyball"};

    // Play scenes
    static constexpr const char* SetVolume = "SetVolume";         // float, 0.0: gameplay music volume
    static constexpr const char* dummyplayermy = "dummyplayermy"; // int, 0

    // Prize wheel
    static constexpr const char* spinambulance = "spinambulance"; // int, 0: 1 = wheel awarded character 2
    static constexpr const char* duck = "duck";                   // int, 0
    static constexpr const char* coni = "coni";                   // int, 0
    static constexpr const char* COINS_COUNT = "COINS_COUNT";     // int
    static constexpr const char* TIMER_KEY = "TIMER_KEY";         // string, absent = now

    // Ads service
    static constexpr const char* firstopen = "firstopen"; // int, set to 0 when missing

    // Daily reward
    static constexpr const char* LastReward = "LastReward";         // int, 0
    static constexpr const char* LastRewardTime = "LastRewardTime"; // string, ""
    static constexpr const char* DebugTime = "DebugTime";           // int, 0

    // Composite keys
    static std::string UnlockedPlayer(int id) { return join("UnlockedPlayer", id); } // string: "Purchased"
    static std::string UnlockedBirds(int id) { return join("UnlockedBirds", id); }   // string: "Purchased"
    static std::string PlayerColor(int id) { return join("PlayerColor", id) + "playerStats"; } // int, 0
    static std::string PlayerTyres(int id) { return join("PlayerTyres", id); }                 // int, 0
    static std::string PlayerSpoilers(int id) { return join("PlayerSpoilers", id); } // int, absent = none
    static std::string PlayerDecals(int id) { return join("PlayerDecals", id); }     // int, absent = none
    // int, 0: 2 = that item bought for character id
    static std::string colorPurchased(int id, int item) { return join("colorPurchased", id, item); }
    static std::string tyrePurchased(int id, int item) { return join("tyrePurchased", id, item); }
    static std::string spoilerPurchased(int id, int item) { return join("spoilerPurchased", id, item); }
    static std::string decalsPurchased(int id, int item) { return join("decalsPurchased", id, item); }

    static std::string join(const std::string& prefix, int n) { return prefix + std::to_string(n); }
    // A character and an item: see the head of this file.
    static std::string join(const std::string& prefix, int id, int item) {
        std::string key = join(prefix, id);
        if (id < 0 || id > 9) key += '_';
        return key.append(std::to_string(item));
    }
};
