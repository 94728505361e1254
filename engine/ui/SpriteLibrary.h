#pragma once
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// The pictures that Image.sprite names, drawn procedurally on first use and kept. Textures live on
// the graphics card, so a library belongs to one renderer (one GL context).
//   ""                    a plain rectangle (no picture)
//   "rounded"             a rounded rectangle, nine-sliced (see rounded())
//   "circle", "coin", "gem", "lock", "star", "arrow", "speaker", "gear", "play" and the surface
//                         patterns: the pictures of TextureLibrary, made here without tiling
//   "avatar0".."avatar5"  player faces, each in its own colours
//   "introCharacter"      a standing runner
//   "no-internet"         a crossed-out signal
class SpriteLibrary {
public:
    // Corner radius of "rounded" in canvas units.
    static constexpr float kRoundedRadius = 16.0f;

    // The picture of a name; nullptr for "" and for unknown names (each unknown name is warned about
    // once, then drawn as a plain rectangle).
    const Texture* get(const std::string& name);
    // A white rounded rectangle whose corners have this radius in pixels, for nine-slicing with a
    // border of the same size.
    const Texture* rounded(int radiusPixels);

private:
    std::map<std::string, std::unique_ptr<Texture>> cache_;
    std::map<int, std::unique_ptr<Texture>> rounded_;
};

} // namespace engine
