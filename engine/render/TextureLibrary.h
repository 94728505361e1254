#pragma once
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named procedural pictures that 3D components use (MeshRenderer.texture, SpriteRenderer.sprite):
// tiling patterns for surfaces ("checker", "stripes", "grid", "bricks", "noise") and the sprites
// ("rounded", "circle", "coin", "gem", "lock", "star", "arrow", "speaker", "gear", "play"). All repeat,
// so scrolled texture offsets tile. Pictures are made on first use in the current GL context and freed
// with the library.
class TextureLibrary {
public:
    // The picture of that name; null for "" and for unknown names. `firstAsked` (when given) tells whether
    // this library had not been asked for the name before, so that a caller can report an unknown name
    // once.
    std::shared_ptr<const Texture> get(std::string_view name, bool* firstAsked = nullptr);
    static bool known(std::string_view name);
    static const std::vector<std::string>& names();
    // Pixels (size * size RGBA, top row first) of a named picture; empty for an unknown name.
    static std::vector<uint8_t> pixels(std::string_view name, int size);

private:
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_; // null for unknown names
};

} // namespace engine
