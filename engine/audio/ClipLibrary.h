#pragma once
#include "engine/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's clips by name. The built-in ones are synthesised on first use: "MenuMusic" and
// "GameplayMusic" (8-second loops), "Click", "Tick", "Coin", "Jump", "Whoosh", "Win", "Lose".
// Main thread only.
class ClipLibrary {
public:
    // The clip of that name, or nullptr and a warning naming it.
    static const AudioClip* get(std::string_view name);
    // Adds a clip under its name, replacing one of the same name.
    static void add(AudioClip clip);
    static std::vector<std::string> names();
};

} // namespace engine
