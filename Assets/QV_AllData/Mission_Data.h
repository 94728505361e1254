#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <string>

// One mission of a play scene: its content, its objective, its time limit and its rewards.
struct Mission_Data {
    engine::Ref<engine::Object> MissionObject;    // the mission's content, course pieces and level scripts
    engine::Ref<engine::Object> PlayerSpawnPoint; // where the scene placed the mission's player
    std::string Objectives;                       // objective text; empty for none
    bool isTimeBased = false;
    int Minutes = 0;
    int Seconds = 0; // the time limit is Minutes * 60 + Seconds
    bool isRewardBase = false;
    int coinReward = 0;
    int gemReward = 0;

    void fields(engine::Fields& f) {
        f("MissionObject", MissionObject);
        f("PlayerSpawnPoint", PlayerSpawnPoint);
        f("Objectives", Objectives);
        f("isTimeBased", isTimeBased);
        f("Minutes", Minutes);
        f("Seconds", Seconds);
        f("isRewardBase", isRewardBase);
        f("coinReward", coinReward);
        f("gemReward", gemReward);
        if (f.reading() && (Minutes < 0 || Seconds < 0)) f.fail("a mission's time limit cannot be negative");
    }
    int timeLimit() const { return Minutes * 60 + Seconds; }
};
