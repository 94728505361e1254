#pragma once
#include "engine/audio/AudioClip.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Clips by name. The game registers makers for its named clips (synthesised or built from data); a clip
// is made on its first use and kept. Main thread only.
class ClipLibrary {
public:
    using Maker = std::function<AudioClip()>;

    // The clip of that name, or nullptr and a warning naming it.
    static const AudioClip* get(std::string_view name);
    // Whether a clip of that name is made or registered, without making it.
    static bool has(std::string_view name);
    // Adds a clip under its name, replacing one of the same name.
    static void add(AudioClip clip);
    // Makes the clip of that name with `make` when it is first asked for; a clip of that name already
    // made is made again now, in its place. Returns true, so that game code can register from a static
    // initialiser.
    static bool registerMaker(std::string name, Maker make);
    // Every clip name there is, made or not yet made, in order.
    static std::vector<std::string> names();
};

} // namespace engine
