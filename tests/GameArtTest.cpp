// The game's own pictures and sounds live with the game code and are registered with the engine's
// libraries; every name a scene file uses must find one.
#include "engine/audio/ClipLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/SpriteLibrary.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace fs = std::filesystem;
using engine::ClipLibrary;
using engine::SpriteLibrary;
using engine::TextureLibrary;

namespace {

// The picture and clip names the components of a scene tree use, with where.
struct Names {
    std::set<std::pair<std::string, std::string>> sprites, textures, clips; // name, file
};

void collect(const nlohmann::json& j, const std::string& file, Names& out) {
    if (j.is_array()) {
        for (const auto& e : j)
            collect(e, file, out);
        return;
    }
    if (!j.is_object()) return;
    const std::string type = j.value("type", "");
    auto note = [&](const char* field, auto& into) {
        if (auto it = j.find(field); it != j.end() && it->is_string())
            into.insert({it->get<std::string>(), file});
    };
    if (type == "Image") note("sprite", out.sprites);
    if (type == "SpriteRenderer") note("sprite", out.textures);
    if (type == "MeshRenderer") note("texture", out.textures);
    if (type == "AudioSource") note("clip", out.clips);
    if (type == "QV_MangeMusic") note("btnMusic", out.clips);
    for (const auto& [key, value] : j.items())
        collect(value, file, out);
}

} // namespace

TEST(GameArtTest, EveryPictureAndClipTheScenesNameIsThere) {
    Names names;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(PARKOUR_ASSETS_DIR) + "/Scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        collect(nlohmann::json::parse(in), entry.path().filename().string(), names);
    }
    ASSERT_FALSE(names.sprites.empty());
    ASSERT_FALSE(names.clips.empty());
    for (const auto& [name, file] : names.sprites)
        EXPECT_TRUE(SpriteLibrary::known(name)) << "sprite \"" << name << "\" in " << file;
    for (const auto& [name, file] : names.textures)
        EXPECT_TRUE(name.empty() || TextureLibrary::known(name)) << "picture \"" << name << "\" in " << file;
    for (const auto& [name, file] : names.clips)
        EXPECT_NE(ClipLibrary::get(name), nullptr) << "clip \"" << name << "\" in " << file;
    // The game's faces, figure, sign and loading wheel, which the engine does not hold.
    for (const char* name : {"avatar0", "avatar5", "introCharacter", "no-internet", "loading-wheel"})
        EXPECT_TRUE(SpriteLibrary::known(name)) << name;
    EXPECT_FALSE(SpriteLibrary::known("avatar6"));
}
