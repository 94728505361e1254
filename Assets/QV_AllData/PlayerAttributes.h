#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Object;
}

// One entry of a selection screen's roster: its model, its stat bars (0 to 100), its lock state and
// how it is unlocked. `playerID` forms the unlock key; it need not equal the entry's place in the roster.
struct PlayerAttributes {
    int playerID = 0;
    engine::Ref<engine::Object> PlayerObject; // shown only while it is the current entry
    int Speed = 0;
    int Health = 0; // the handling bar
    int Acceleration = 0;
    int GRIP = 0;
    bool Locked = false; // recomputed from the store at each refresh, except for the first entry
    bool UnlockThroughGems = false;
    bool UnlockThroughWatchVideo = false;
    bool UnlockThroughCoins = false; // wins over the other two
    int CoinsPrice = 0;              // in coins for a coin entry, in gems for a gem entry
    std::string playerStats;

    void fields(engine::Fields& f) {
        f("playerID", playerID);
        f("PlayerObject", PlayerObject);
        f("Speed", Speed);
        f("Health", Health);
        f("Acceleration", Acceleration);
        f("GRIP", GRIP);
        f("Locked", Locked);
        f("UnlockThroughGems", UnlockThroughGems);
        f("UnlockThroughWatchVideo", UnlockThroughWatchVideo);
        f("UnlockThroughCoins", UnlockThroughCoins);
        f("CoinsPrice", CoinsPrice);
        f("playerStats", playerStats);
    }
};
