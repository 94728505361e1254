#pragma once
#include "engine/core/EnumNames.h"

#include <string_view>

// The scenes of the game flow; each value's name is the scene's name, and screens load a value
// by its name (see SceneName).
enum class Scenes {
    QV_SplashScene,
    QV_GameMenu,
    QV_SelectPlayers,
    QV_SelectBirds,
    QV_MissionSelectionData,
    QV_PlayGame
};
ENGINE_ENUM_NAMES(Scenes, "QV_SplashScene", "QV_GameMenu", "QV_SelectPlayers", "QV_SelectBirds",
                  "QV_MissionSelectionData", "QV_PlayGame");

// The scene name of a value ("" for a value outside the list).
inline std::string_view SceneName(Scenes s) {
    const int i = static_cast<int>(s);
    return i >= 0 && i < engine::EnumNames<Scenes>::count ? engine::EnumNames<Scenes>::names[i]
                                                          : std::string_view{};
}
