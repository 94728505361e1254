/*
 * Loads a mesh graphic's settings on top of the common Graphic ones.
 */
#include "engine/ui/MeshGraphic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {

ENGINE_COMPONENT(MeshGraphic);

void MeshGraphic::fields(Fields& f) {
    Graphic::fields(f);
    f("sprite", sprite);
    // Checked after the sprite field is read, since it tests the loaded name.
    if (f.reading() && !SpriteLibrary::known(sprite)) f.fail("there is no sprite named \"" + sprite + "\"");
    f("additive", additive);
}

} // namespace engine
