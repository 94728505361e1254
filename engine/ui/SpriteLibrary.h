#pragma once
#include "engine/render/Picture.h"
#include "engine/render/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

// The pictures that Image.sprite names, made on first use and kept. Textures live on the graphics card,
// so a library belongs to one renderer (one GL context).
//   ""          a plain rectangle (no picture)
//   "rounded"   a rounded rectangle, nine-sliced (see rounded())
//   "circle", "coin", "gem", "lock", "star", "arrow", "speaker", "gear", "play" and the surface patterns:
//               the pictures of TextureLibrary, made here without tiling
//   any name the game registered a maker for (registerPicture), such as its faces and figures
class SpriteLibrary {
public:
    using Maker = std::function<Picture()>;

    // Corner radius of "rounded" in canvas units.
    static constexpr float kRoundedRadius = 16.0f;

    // Makes the picture of that name with `make` in every library that is asked for it (replacing an
    // earlier maker of the name; pictures already made stay). Returns true, so that game code can
    // register from a static initialiser.
    static bool registerPicture(std::string name, Maker make);
    // Whether a name has a picture (or is "" for none), without making it.
    static bool known(const std::string& name);

    // The picture of a name; nullptr for "" and for unknown names (each unknown name is warned about
    // once, then drawn as a plain rectangle).
    const Texture* get(const std::string& name);
    // A white rounded rectangle whose corners have this radius in pixels, for nine-slicing with a
    // border of the same size.
    const Texture* rounded(int radiusPixels);

private:
    std::map<std::string, std::unique_ptr<Texture>> cache_; // null for names that have no picture
    std::map<int, std::unique_ptr<Texture>> rounded_;
};

} // namespace engine
