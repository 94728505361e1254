#pragma once
#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>

// The race roster's characters, in the order of the runner models and of the stored "ChoosenCharacter".
enum class ModelIDs {
    amazon,
    baseball,
    bioHazzard,
    boxer,
    clown,
    flatyBoss,
    footballer,
    goalkeeper,
    hero,
    hockey,
    karate,
    repairer,
    roller,
    skater,
    skier,
    tennis,
    volley
};
constexpr int kModelCount = 17;

ENGINE_ENUM_NAMES(ModelIDs, "amazon", "baseball", "bioHazzard", "boxer", "clown", "flatyBoss", "footballer",
                  "goalkeeper", "hero", "hockey", "karate", "repairer", "roller", "skater", "skier", "tennis",
                  "volley");

// The text shown when a character is bought, by ModelIDs value.
constexpr std::array<std::string_view, kModelCount> kUnlockedTexts = {
    "You Have Unlocked The Amazon!",
    "You Have Unlocked The Baseball!",
    "You Have Unlocked The BioHazzard!",
    "You Have Unlocked The Boxer!",
    "You Have Unlocked The Clown!",
    "You Have Unlocked The Flaty Boss!",
    "You Have Unlocked The FootBaller!",
    "You Have Unlocked The Goal Keeper!",
    "You Have Unlocked The Hero!",
    "You Have Unlocked The Hockey Player!",
    "You Have Unlocked The Karate Master!",
    "You Have Unlocked The Repairer!",
    "You Have Unlocked The Roller!",
    "You Have Unlocked The Skater!",
    "You Have Unlocked The Skier!",
    "You Have Unlocked The Tennis Player!",
    "You Have Unlocked The Volleyball Player!"};
