#include "engine/audio/ClipLibrary.h"

#include "engine/core/Log.h"

#include <map>
#include <set>

namespace engine {

namespace {

struct Library {
    std::map<std::string, AudioClip, std::less<>> clips;
    std::map<std::string, ClipLibrary::Maker, std::less<>> makers; // of clips not made yet
};

// A function-local static is built on first call, so static initialisers can register makers
// whatever order they run in.
Library& library() {
    static Library l;
    return l;
}

} // namespace

const AudioClip* ClipLibrary::get(std::string_view name) {
    Library& l = library();
    if (auto it = l.clips.find(name); it != l.clips.end()) return &it->second;
    if (auto maker = l.makers.find(name); maker != l.makers.end()) {
        AudioClip made = maker->second();
        l.makers.erase(maker);
        return &(l.clips[std::string(name)] = std::move(made));
    }
    Log::warning("Audio: no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

bool ClipLibrary::has(std::string_view name) {
    const Library& l = library();
    return l.clips.find(name) != l.clips.end() || l.makers.find(name) != l.makers.end();
}

void ClipLibrary::add(AudioClip clip) {
    Library& l = library();
    // The name is copied out before the clip is moved from.
    std::string name = clip.name();
    l.makers.erase(name);
    l.clips[name] = std::move(clip);
}

bool ClipLibrary::registerMaker(std::string name, Maker make) {
    Library& l = library();
    // A clip already made is replaced in place: fields that hold it stay valid.
    if (auto it = l.clips.find(name); it != l.clips.end())
        it->second = make();
    else
        l.makers[std::move(name)] = std::move(make);
    return true;
}

std::vector<std::string> ClipLibrary::names() {
    const Library& l = library();
    std::set<std::string> all;
    for (const auto& [name, clip] : l.clips)
        all.insert(name);
    for (const auto& [name, make] : l.makers)
        all.insert(name);
    return {all.begin(), all.end()};
}

} // namespace engine
