/*
 * Builds each portrait as a stack of layers, a distance-like shape function paired with a colour,
 * and lets PicturePainter turn the stack into pixels. Later layers cover earlier ones, so the list
 * runs from the badge through shirt, hair and skin to the features. A static initialiser registers
 * one maker per index, and the index picks matching entries from three colour tables, which
 * therefore need kCount entries each.
 */
#include "Art/Avatar.h"

#include "engine/render/PicturePainter.h"
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::PicturePainter;

namespace {

// The value only gives the loop a place to run during static initialisation. Each maker captures i
// by value because it may be called after the loop has ended.
const bool registered = [] {
    for (int i = 0; i < Avatar::kCount; ++i)
        engine::SpriteLibrary::registerPicture("avatar" + std::to_string(i), [i] { return Avatar::make(i); });
    return true;
}();

} // namespace

engine::Picture Avatar::make(int index) {
    static const glm::vec4 backgrounds[] = {{0.30f, 0.60f, 0.95f, 1}, {0.95f, 0.45f, 0.40f, 1},
                                            {0.40f, 0.80f, 0.45f, 1}, {0.70f, 0.45f, 0.90f, 1},
                                            {0.98f, 0.75f, 0.25f, 1}, {0.30f, 0.80f, 0.80f, 1}};
    static const glm::vec4 skins[] = {{0.98f, 0.84f, 0.70f, 1}, {0.85f, 0.65f, 0.48f, 1},
                                      {0.62f, 0.42f, 0.28f, 1}, {0.95f, 0.78f, 0.62f, 1},
                                      {0.45f, 0.30f, 0.20f, 1}, {0.90f, 0.72f, 0.56f, 1}};
    static const glm::vec4 hairs[] = {{0.25f, 0.15f, 0.08f, 1}, {0.95f, 0.80f, 0.30f, 1},
                                      {0.10f, 0.10f, 0.10f, 1}, {0.75f, 0.30f, 0.10f, 1},
                                      {0.20f, 0.20f, 0.25f, 1}, {0.55f, 0.35f, 0.20f, 1}};
    // The second modulo brings negative indices into range: -1 gives -1, then 5, then 5, while 7
    // gives 1.
    const size_t i = static_cast<size_t>(((index % kCount) + kCount) % kCount);
    const glm::vec4 dark(0.15f, 0.1f, 0.1f, 1);
    // Scales only the colour channels and sets alpha back to 1, so the shirt is a darker, still
    // opaque shade of the badge.
    const glm::vec4 shirt = glm::vec4(glm::vec3(backgrounds[i]) * 0.55f, 1.0f);
    auto disc = PicturePainter::disc;
    auto box = PicturePainter::box;
    // The larger of two distances is the overlap of two shapes. The shirt box reaches down to y
    // -1.35 and would otherwise stick out of the badge.
    auto inBadge = [disc](float d, glm::vec2 p) { return std::max(d, disc(p, {0, 0}, 0.96f)); };
    return PicturePainter::paint(
        kSize, {
                   {[disc](glm::vec2 p) {
                        return disc(p, {0, 0}, 0.96f);
                    },
                    backgrounds[i]},
                   {[=](glm::vec2 p) {
                        return inBadge(box(p, {0, -0.95f}, {0.62f, 0.4f}, 0.3f), p);
                    },
                    shirt},
                   {[disc](glm::vec2 p) {
                        // Higher and larger than the face disc painted next, so a rim of hair
                        // stays visible around the top.
                        return disc(p, {0, 0.12f}, 0.52f);
                    },
                    hairs[i]},
                   {[disc](glm::vec2 p) {
                        return disc(p, {0, 0.0f}, 0.44f);
                    },
                    skins[i]},
                   {[disc](glm::vec2 p) {
                        // 0.3 - p.y is negative only above y 0.3, which leaves a cap of the disc
                        // as a fringe over the skin.
                        return std::max(disc(p, {0, 0.12f}, 0.5f), 0.3f - p.y);
                    },
                    hairs[i]},
                   {[disc](glm::vec2 p) {
                        return std::min(disc(p, {-0.16f, 0.04f}, 0.06f), disc(p, {0.16f, 0.04f}, 0.06f));
                    },
                    dark},
                   {[disc](glm::vec2 p) {
                        // Taking abs and subtracting 0.035 turns the disc into a thin ring. p.y +
                        // 0.12 then keeps the part below y -0.12, which is the smile.
                        return std::max(std::abs(disc(p, {0, -0.02f}, 0.24f)) - 0.035f, p.y + 0.12f);
                    },
                    dark},
               });
}
