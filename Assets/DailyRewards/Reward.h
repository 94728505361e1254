#pragma once
#include "engine/core/Fields.h"

#include <string>

// One day's reward of the daily reward cycle, set in the scene.
struct Reward {
    std::string unit;   // what the reward is: the coin unit's name, or a thing's name
    int reward = 0;     // amount; above 0 means coins to add
    std::string sprite; // picture shown in the reward pop-up

    void fields(engine::Fields& f) {
        f("unit", unit);
        f("reward", reward);
        f("sprite", sprite);
    }

    // "100 Coins", or the unit alone for a reward without an amount.
    std::string describe() const { return reward > 0 ? std::to_string(reward) + " " + unit : unit; }
};
