#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The project's layers: names of layers 0-31 and which layers collide with which. One file of the
// scenes folder, Layers.json, sets them for every scene:
//
//   {"layers": {"8": "ClimbableWalls", "9": "Runner"},
//    "ignoreCollisions": [["Runner", "Runner"]]}
//
// Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are named unless the
// file names them otherwise; every pair of layers collides unless listed under "ignoreCollisions" (by
// name or number). Without the file the defaults hold. Owned by the engine; read through LayerMask.
class LayerTable {
public:
    static constexpr int kLayers = 32;

    LayerTable();

    // The current engine's table, read from the scenes folder on first use. A damaged layers file is
    // reported where scenes are loaded; here it is logged and the defaults serve.
    static LayerTable& current();

    // Reads Layers.json of this scenes folder if it was not read from there yet; a damaged file is a
    // SceneError naming the file and what is wrong, and leaves the defaults in place.
    void load(const std::filesystem::path& scenesDir);

    // -1 for a name no layer has (names are case-sensitive).
    int find(std::string_view name) const;
    const std::string& name(int layer) const; // "" for an unnamed layer or one out of range
    void setName(int layer, std::string name);

    bool collides(int a, int b) const;
    void setCollides(int a, int b, bool collide);
    // The layers that `layer` collides with, one bit each.
    uint32_t collisionMask(int layer) const;
    // Bumps on every change of the collision matrix, so that the physics can re-filter its pairs.
    uint64_t revision() const { return revision_; }

private:
    void reset();
    std::array<std::string, kLayers> names_;
    std::array<uint32_t, kLayers> masks_{};
    std::filesystem::path loadedFrom_;
    bool loaded_ = false;
    uint64_t revision_ = 0;
};

} // namespace engine
