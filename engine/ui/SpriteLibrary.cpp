#include "engine/ui/SpriteLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

namespace engine {

namespace {

constexpr int kPictureSize = 128; // the shared pictures
constexpr int kPaintSize = 256;   // the faces and figures, which some screens show large

// One shape of a picture: a signed distance (negative inside) in picture units, where the picture
// spans -1..1 with y up, and its colour.
struct Shape {
    std::function<float(glm::vec2)> distance;
    glm::vec4 colour;
};

float disc(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Paints the shapes over each other (later on top) with smooth edges; the picture is transparent
// elsewhere, in the colour of the nearest shape, so filtering does not fringe the edges.
Texture paint(const std::vector<Shape>& shapes) {
    const int n = kPaintSize;
    const float unitsPerPixel = 2.0f / static_cast<float>(n);
    std::vector<uint8_t> rgba(static_cast<size_t>(n * n) * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const glm::vec2 p(-1.0f + (static_cast<float>(x) + 0.5f) * unitsPerPixel,
                              1.0f - (static_cast<float>(y) + 0.5f) * unitsPerPixel);
            glm::vec3 colour(1.0f);
            float alpha = 0.0f, nearest = 1e9f;
            for (const Shape& s : shapes) {
                const float d = s.distance(p);
                const float cover = std::clamp(0.5f - d / unitsPerPixel, 0.0f, 1.0f) * s.colour.a;
                if (alpha <= 0.0f && d < nearest) {
                    nearest = d;
                    colour = glm::vec3(s.colour);
                }
                if (cover <= 0.0f) continue;
                const float out = cover + alpha * (1.0f - cover);
                colour = (glm::vec3(s.colour) * cover + colour * alpha * (1.0f - cover)) / out;
                alpha = out;
            }
            uint8_t* px = &rgba[static_cast<size_t>(y * n + x) * 4];
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uint8_t>(std::lround(std::clamp(colour[c], 0.0f, 1.0f) * 255.0f));
            px[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    return Texture(n, n, rgba.data(), false, true);
}

// A round face on a coloured disc; each index has its own background, skin, hair and shirt.
Texture avatar(int index) {
    static const glm::vec4 backgrounds[] = {{0.30f, 0.60f, 0.95f, 1}, {0.95f, 0.45f, 0.40f, 1},
                                            {0.40f, 0.80f, 0.45f, 1}, {0.70f, 0.45f, 0.90f, 1},
                                            {0.98f, 0.75f, 0.25f, 1}, {0.30f, 0.80f, 0.80f, 1}};
    static const glm::vec4 skins[] = {{0.98f, 0.84f, 0.70f, 1}, {0.85f, 0.65f, 0.48f, 1},
                                      {0.62f, 0.42f, 0.28f, 1}, {0.95f, 0.78f, 0.62f, 1},
                                      {0.45f, 0.30f, 0.20f, 1}, {0.90f, 0.72f, 0.56f, 1}};
    static const glm::vec4 hairs[] = {{0.25f, 0.15f, 0.08f, 1}, {0.95f, 0.80f, 0.30f, 1},
                                      {0.10f, 0.10f, 0.10f, 1}, {0.75f, 0.30f, 0.10f, 1},
                                      {0.20f, 0.20f, 0.25f, 1}, {0.55f, 0.35f, 0.20f, 1}};
    const size_t i = static_cast<size_t>(index) % 6;
    const glm::vec4 dark(0.15f, 0.1f, 0.1f, 1);
    const glm::vec4 shirt = glm::vec4(glm::vec3(backgrounds[i]) * 0.55f, 1.0f);
    auto inBadge = [](float d, glm::vec2 p) { return std::max(d, disc(p, {0, 0}, 0.96f)); };
    return paint({
        {[](glm::vec2 p) {
             return disc(p, {0, 0}, 0.96f);
         },
         backgrounds[i]},
        {[=](glm::vec2 p) {
             return inBadge(box(p, {0, -0.95f}, {0.62f, 0.4f}, 0.3f), p);
         },
         shirt},
        {[](glm::vec2 p) {
             return disc(p, {0, 0.12f}, 0.52f);
         },
         hairs[i]},
        {[](glm::vec2 p) {
             return disc(p, {0, 0.0f}, 0.44f);
         },
         skins[i]},
        {[](glm::vec2 p) {
             return std::max(disc(p, {0, 0.12f}, 0.5f), 0.3f - p.y);
         },
         hairs[i]},
        {[](glm::vec2 p) {
             return std::min(disc(p, {-0.16f, 0.04f}, 0.06f), disc(p, {0.16f, 0.04f}, 0.06f));
         },
         dark},
        {[](glm::vec2 p) {
             return std::max(std::abs(disc(p, {0, -0.02f}, 0.24f)) - 0.035f, p.y + 0.12f);
         },
         dark},
    });
}

// A runner standing with arms out: head, body, arms and legs.
Texture introCharacter() {
    const glm::vec4 skin(0.96f, 0.8f, 0.65f, 1), shirt(0.95f, 0.35f, 0.2f, 1), trousers(0.2f, 0.3f, 0.6f, 1);
    return paint({
        {[](glm::vec2 p) {
             return std::min(box(p, {-0.16f, -0.6f}, {0.1f, 0.35f}, 0.08f),
                             box(p, {0.16f, -0.6f}, {0.1f, 0.35f}, 0.08f));
         },
         trousers},
        {[](glm::vec2 p) {
             return box(p, {0, 0.0f}, {0.3f, 0.36f}, 0.12f);
         },
         shirt},
        {[](glm::vec2 p) {
             return std::min(box(p, {-0.45f, 0.05f}, {0.09f, 0.3f}, 0.08f),
                             box(p, {0.45f, 0.05f}, {0.09f, 0.3f}, 0.08f));
         },
         shirt},
        {[](glm::vec2 p) {
             return disc(p, {0, 0.6f}, 0.25f);
         },
         skin},
        {[](glm::vec2 p) {
             return std::max(disc(p, {0, 0.64f}, 0.26f), 0.68f - p.y);
         },
         {0.3f, 0.18f, 0.1f, 1}},
    });
}

// Signal arcs with a red bar across them.
Texture noInternet() {
    const glm::vec4 white(1.0f), red(0.9f, 0.2f, 0.2f, 1);
    auto arc = [](glm::vec2 p, float radius) {
        const glm::vec2 q = p - glm::vec2(0, -0.6f);
        const float ring = std::abs(glm::length(q) - radius) - 0.07f;
        return std::max(ring, std::abs(q.x) - q.y * 0.9f); // a wedge opening upwards
    };
    return paint({
        {[](glm::vec2 p) {
             return disc(p, {0, -0.6f}, 0.12f);
         },
         white},
        {[=](glm::vec2 p) {
             return std::min({arc(p, 0.45f), arc(p, 0.8f), arc(p, 1.15f)});
         },
         white},
        {[](glm::vec2 p) {
             const glm::vec2 d = glm::normalize(glm::vec2(1, -1));
             const float along = glm::dot(p, d), across = glm::dot(p, glm::vec2(-d.y, d.x));
             return std::max(std::abs(across) - 0.08f, std::abs(along) - 1.0f);
         },
         red},
    });
}

std::unique_ptr<Texture> make(const std::string& name) {
    if (name == "introCharacter") return std::make_unique<Texture>(introCharacter());
    if (name == "no-internet") return std::make_unique<Texture>(noInternet());
    if (name.size() == 7 && name.starts_with("avatar") && name[6] >= '0' && name[6] <= '5')
        return std::make_unique<Texture>(avatar(name[6] - '0'));
    // The pictures the 3D components share: "circle", the icons, the surface patterns.
    const std::vector<uint8_t> rgba = TextureLibrary::pixels(name, kPictureSize);
    if (rgba.empty()) return nullptr;
    return std::make_unique<Texture>(kPictureSize, kPictureSize, rgba.data(), false, true);
}

} // namespace

const Texture* SpriteLibrary::get(const std::string& name) {
    if (name.empty()) return nullptr;
    if (name == "rounded") return rounded(static_cast<int>(kRoundedRadius));
    if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
    std::unique_ptr<Texture> made = make(name);
    if (!made) {
        static std::mutex lock;
        static std::set<std::string> warned;
        std::lock_guard guard(lock);
        if (warned.insert(name).second)
            Log::warning("UI: no sprite is named \"" + name + "\"; it is drawn as a plain rectangle");
    }
    return (cache_[name] = std::move(made)).get();
}

const Texture* SpriteLibrary::rounded(int radiusPixels) {
    const int r = std::clamp(radiusPixels, 1, 256);
    auto& slot = rounded_[r];
    if (!slot) {
        const int size = 2 * r + 2; // corners plus a stretchable middle
        slot = std::make_unique<Texture>(Texture::roundedRect(size, size, static_cast<float>(r)));
    }
    return slot.get();
}

} // namespace engine
