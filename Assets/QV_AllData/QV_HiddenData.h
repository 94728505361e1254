#pragma once
#include "engine/core/EngineEvent.h"
#include "engine/core/EngineLocal.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// The player profile: the one object through which the game keeps the player's lasting state. Every
// property reads or writes the settings store at the moment it is used, so nothing is cached and
// nothing needs saving. Only CurrentMission and CurrentPlayer live in memory, in the running engine
// (a new engine starts from their first values).
//
// Use: `QV_HiddenData::instance.addCoins(100);`
class QV_HiddenData {
public:
    static QV_HiddenData instance;
    static QV_HiddenData& Instance() { return instance; }

    // Raised after every write of the coin balance / the gem balance.
    static inline engine::EngineEvent<> allCashUpdate;
    static inline engine::EngineEvent<> allDaimondUpdate;

    // 0-based index of the mission (modes 1 and 4) or runner level (mode 3) being played; the
    // level shown to the player is CurrentMission + 1.
    engine::EngineLocal<int> CurrentMission{1};
    // Character index carried by one analytics event.
    engine::EngineLocal<int> CurrentPlayer{2};

    int Coins() const;        // "coins", 0
    void setCoins(int value); // raises allCashUpdate
    int Gems() const;         // "gems", 0
    void setGems(int value);  // raises allDaimondUpdate
    int finalPlayer() const;  // "selectedPlayer", 0
    void setFinalPlayer(int value);
    int finalBird() const; // "selectedBird", 0
    void setFinalBird(int value);
    int Mission() const; // "Level", 1
    void setMission(int value);
    int MissionRunner() const; // "LevelRunner", 1
    void setMissionRunner(int value);
    int ModeID() const; // "playMode", 1
    void setModeID(int value);
    int checkAd() const; // "removeads", 0
    void setCheckAd(int value);

    // Add to (or, with a negative amount, take from) a balance. Every balance of the game (coins,
    // gems, race gold) changes through addToBalance, which saturates: the result stops at the largest
    // int, and taking away never leaves less than 0 (a balance already below 0 is not lowered further).
    void addCoins(int amount); // raises allCashUpdate
    void addGems(int amount);  // raises allDaimondUpdate
    static constexpr int addToBalance(int balance, int amount) {
        const int64_t sum = int64_t{balance} + amount;
        if (amount < 0) return static_cast<int>(std::max<int64_t>(sum, std::min(balance, 0)));
        return static_cast<int>(std::min<int64_t>(sum, INT_MAX));
    }

    QV_HiddenData(const QV_HiddenData&) = delete;
    QV_HiddenData& operator=(const QV_HiddenData&) = delete;

private:
    constexpr QV_HiddenData() = default;
};
