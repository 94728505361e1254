/*
 * Finds or builds the texture for a sprite name and keeps it for later calls. Names resolve in
 * order: empty, "rounded", the cache, registered makers, then the shared TextureLibrary pictures.
 * Rounded rectangles have their own cache, keyed by radius.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

constexpr int kPictureSize = 128; // the shared pictures

// A function-local static is built on first use, so pictures can be registered during static
// initialisation in another source file.
std::map<std::string, SpriteLibrary::Maker>& makers() {
    static std::map<std::string, SpriteLibrary::Maker> table;
    return table;
}

std::unique_ptr<Texture> make(const std::string& name) {
    // Registered makers come first, so they take precedence over a shared picture of the same
    // name.
    if (auto it = makers().find(name); it != makers().end()) {
        const Picture p = it->second();
        // The texture gets a bare pointer and no length, so the size is checked here at four bytes
        // a pixel: 2x2 needs 16.
        if (p.empty() || p.rgba.size() < static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) {
            Log::warning("UI: the picture \"" + name + "\" was made empty or short");
            return nullptr;
        }
        return std::make_unique<Texture>(p.width, p.height, p.rgba.data(), false, true);
    }
    // The pictures the 3D components share: "circle", the icons, the surface patterns.
    const std::vector<uint8_t> rgba = TextureLibrary::pixels(name, kPictureSize);
    if (rgba.empty()) return nullptr;
    return std::make_unique<Texture>(kPictureSize, kPictureSize, rgba.data(), false, true);
}

} // namespace

bool SpriteLibrary::registerPicture(std::string name, Maker make) {
    // Registering a name again replaces its maker, but a texture already cached under that name is
    // still returned by get.
    makers()[std::move(name)] = std::move(make);
    return true;
}

bool SpriteLibrary::known(const std::string& name) {
    return name.empty() || name == "rounded" || makers().count(name) > 0 || TextureLibrary::known(name);
}

const Texture* SpriteLibrary::get(const std::string& name) {
    if (name.empty()) return nullptr;
    if (name == "rounded") return rounded(static_cast<int>(kRoundedRadius));
    if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
    std::unique_ptr<Texture> made = make(name);
    if (!made) Log::warning("UI: no sprite is named \"" + name + "\"; it is drawn as a plain rectangle");
    // A failed build is cached as null too, so later calls return at the lookup without rebuilding
    // or warning again.
    return (cache_[name] = std::move(made)).get();
}

const Texture* SpriteLibrary::rounded(int radiusPixels) {
    // Clamped before the lookup, so radii 0 and 1 share a slot.
    const int r = std::clamp(radiusPixels, 1, 256);
    auto& slot = rounded_[r];
    if (!slot) {
        // A radius of 8 gives an 18-pixel square: two 8-pixel corners and 2 pixels between.
        const int size = 2 * r + 2; // corners plus a stretchable middle
        slot = std::make_unique<Texture>(Texture::roundedRect(size, size, static_cast<float>(r)));
    }
    return slot.get();
}

} // namespace engine
