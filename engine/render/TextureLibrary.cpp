/*
 * Turns fixed names into procedural pictures and keeps one repeating, mipmapped texture per name
 * asked for. get() looks in its map first and on a miss has pixels() compute the bytes, then
 * uploads and stores the result, even a null one. Icon names come from one table used by both
 * names() and pixels(); the other names are written out in both and must be kept in step. Creating
 * a texture needs a current GL context, while the static functions work on the CPU alone.
 */
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

constexpr int kSize = 64;
// The disc is drawn large (the prize wheel's rim): finer, so that its edge stays sharp.
constexpr int kDiscSize = 256;

struct Icon {
    const char* name;
    Texture::Icon icon;
};
// An entry here is enough for names() to list the icon and for pixels() to draw it.
constexpr Icon kIcons[] = {{"coin", Texture::Icon::Coin},   {"gem", Texture::Icon::Gem},
                           {"lock", Texture::Icon::Lock},   {"star", Texture::Icon::Star},
                           {"arrow", Texture::Icon::Arrow}, {"speaker", Texture::Icon::Speaker},
                           {"gear", Texture::Icon::Gear},   {"play", Texture::Icon::Play}};

uint8_t byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A grey-level pattern over u, v in 0..1 (white and light greys, to be tinted by the material colour).
std::vector<uint8_t> pattern(int size, const std::function<float(float, float)>& shade,
                             const std::function<float(float, float)>& alpha = nullptr) {
    std::vector<uint8_t> out(static_cast<size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres keep u and v strictly between 0 and 1: at size 64 they run from 1/128
            // to 127/128. v grows downwards from the top row.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            uint8_t* p = &out[static_cast<size_t>(y * size + x) * 4];
            p[0] = p[1] = p[2] = byte(shade(u, v));
            // An empty function means opaque everywhere.
            p[3] = byte(alpha ? alpha(u, v) : 1.0f);
        }
    return out;
}

// Repeatable noise: the same x and y give the same value. Unsigned arithmetic wraps by definition,
// and the low 16 bits divided by 65535 give 0..1 with both ends included.
float hashNoise(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

} // namespace

// Built on the first call and kept, so the returned reference stays valid.
const std::vector<std::string>& TextureLibrary::names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> n = {"checker", "stripes", "grid", "bricks", "noise", "rounded", "circle"};
        for (const Icon& i : kIcons)
            n.emplace_back(i.name);
        return n;
    }();
    return all;
}

bool TextureLibrary::known(std::string_view name) {
    const auto& n = names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

std::vector<uint8_t> TextureLibrary::pixels(std::string_view name, int size) {
    const float s = static_cast<float>(size);
    if (name == "checker")
        return pattern(size, [](float u, float v) { return (u < 0.5f) == (v < 0.5f) ? 1.0f : 0.55f; });
    if (name == "stripes") return pattern(size, [](float u, float) { return u < 0.5f ? 1.0f : 0.6f; });
    if (name == "grid") {
        // Two pixels at any size. Lines run along the left and top edges alone; when the picture
        // repeats, the next tile closes the cell.
        const float line = 2.0f / s;
        return pattern(size, [line](float u, float v) { return u < line || v < line ? 0.45f : 1.0f; });
    }
    if (name == "bricks")
        return pattern(size, [s](float u, float v) {
            // Four rows of two bricks, with odd rows shifted by half a brick: in row 1, u = 0.3
            // gives 0.6 + 0.5, which wraps to x = 0.1.
            const float row = std::floor(v * 4.0f);
            const float x = std::fmod(u * 2.0f + (std::fmod(row, 2.0f) > 0.5f ? 0.5f : 0.0f), 1.0f);
            const float y = std::fmod(v * 4.0f, 1.0f);
            // A brick is s/2 pixels wide but s/4 high, so the vertical limit is doubled to make
            // both joints 2 pixels thick.
            const float mortar = 4.0f / s;
            return x < mortar || y < mortar * 2.0f ? 0.7f : 1.0f;
        });
    if (name == "noise")
        return pattern(size, [s](float u, float v) {
            return 0.75f + 0.25f * hashNoise(static_cast<int>(u * s), static_cast<int>(v * s));
        });
    if (name == "rounded" || name == "circle") {
        const bool disc = name == "circle";
        return pattern(
            size, [](float, float) { return 1.0f; },
            [s, disc](float u, float v) {
                const float x = std::abs(u - 0.5f) * s, y = std::abs(v - 0.5f) * s, half = s * 0.5f;
                // The disc's soft edge lies inside the picture: cut by the picture's border it would
                // show four flat sides.
                const float r = disc ? half - 1.0f : s * 0.2f;
                // Offset from the corner arc's centre, zero along the straight parts. For
                // "rounded" at size 64, r is 12.8: the corner texel is about 17.4 away and clear,
                // the middle of a side 12.3 away and opaque.
                const float qx = std::max(x - half + r, 0.0f), qy = std::max(y - half + r, 0.0f);
                return std::clamp(r - std::sqrt(qx * qx + qy * qy) + 0.5f, 0.0f, 1.0f);
            });
    }
    for (const Icon& i : kIcons)
        if (name == i.name) return Texture::iconPixels(i.icon, size);
    return {};
}

std::shared_ptr<const Texture> TextureLibrary::get(std::string_view name, bool* firstAsked) {
    // Set first so that an empty name also reports false.
    if (firstAsked) *firstAsked = false;
    if (name.empty()) return nullptr;
    // The map's transparent comparison finds a string_view without building a string. A stored
    // null is returned here too.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (firstAsked) *firstAsked = true;
    const int size = name == "circle" ? kDiscSize : kSize;
    std::vector<uint8_t> rgba = pixels(name, size);
    std::shared_ptr<const Texture> texture;
    if (!rgba.empty()) texture = std::make_shared<Texture>(size, size, rgba.data(), true, true);
    // Storing null for an unknown name means a second request skips pixels() and leaves
    // `firstAsked` false.
    textures_.emplace(std::string(name), texture);
    return texture;
}

} // namespace engine
