/*
 * Paints a standing figure from rounded boxes and discs, and registers its maker with the sprite
 * library during static initialisation. Layers are painted in list order, so the shirt hides the
 * tops of the legs and the hair lies over the head.
 */
#include "Art/IntroCharacter.h"

#include "engine/render/PicturePainter.h"
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>

using engine::PicturePainter;

namespace {
const bool registered = engine::SpriteLibrary::registerPicture("introCharacter", &IntroCharacter::make);
} // namespace

engine::Picture IntroCharacter::make() {
    const glm::vec4 skin(0.96f, 0.8f, 0.65f, 1), shirt(0.95f, 0.35f, 0.2f, 1), trousers(0.2f, 0.3f, 0.6f, 1);
    auto disc = PicturePainter::disc;
    auto box = PicturePainter::box;
    return PicturePainter::paint(kSize,
                                 {
                                     {[box](glm::vec2 p) {
                                          // The smaller of two distances joins shapes, so both
                                          // mirrored legs share one layer. They reach up to y
                                          // -0.25 while the body starts at -0.36, and that overlap
                                          // avoids a gap at the waist.
                                          return std::min(box(p, {-0.16f, -0.6f}, {0.1f, 0.35f}, 0.08f),
                                                          box(p, {0.16f, -0.6f}, {0.1f, 0.35f}, 0.08f));
                                      },
                                      trousers},
                                     {[box](glm::vec2 p) {
                                          return box(p, {0, 0.0f}, {0.3f, 0.36f}, 0.12f);
                                      },
                                      shirt},
                                     {[box](glm::vec2 p) {
                                          return std::min(box(p, {-0.45f, 0.05f}, {0.09f, 0.3f}, 0.08f),
                                                          box(p, {0.45f, 0.05f}, {0.09f, 0.3f}, 0.08f));
                                      },
                                      shirt},
                                     {[disc](glm::vec2 p) {
                                          // The head's lowest point is y 0.35, just inside the
                                          // body's top edge at 0.36, so the two touch without a
                                          // neck.
                                          return disc(p, {0, 0.6f}, 0.25f);
                                      },
                                      skin},
                                     {[disc](glm::vec2 p) {
                                          // Slightly larger and higher than the head, then cut off
                                          // below y 0.68, which leaves a cap of hair.
                                          return std::max(disc(p, {0, 0.64f}, 0.26f), 0.68f - p.y);
                                      },
                                      {0.3f, 0.18f, 0.1f, 1}},
                                 });
}
