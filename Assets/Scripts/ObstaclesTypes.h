#pragma once
#include "engine/core/EnumNames.h"

// The kinds of course piece an Obstacles component stands for (stored as these integers).
enum class ObstaclesTypes {
    JumpOver = 0,
    GoUnder = 1,
    Booster = 2,
    SideBooster = 3,
    Vaultable = 4,
    LongSlide = 5,
    smallbooster = 6
};

ENGINE_ENUM_NAMES(ObstaclesTypes, "JumpOver", "GoUnder", "Booster", "SideBooster", "Vaultable", "LongSlide",
                  "smallbooster");
