/*
 * Copies layerID to the object's renderer once, at start, so later changes to the field have no
 * effect.
 */
#include "_FortuneWheel/Scripts/SetSortOrder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace Talmereth {

ENGINE_COMPONENT(SetSortOrder);

void SetSortOrder::fields(engine::Fields& f) {
    f("layerID", layerID);
}

void SetSortOrder::start() {
    // The sprite is looked for first, so on an object with both, the text keeps its own order.
    if (auto* sprite = getComponent<engine::SpriteRenderer>())
        sprite->sortingOrder = layerID;
    else if (auto* text = getComponent<engine::TextMesh>())
        text->sortingOrder = layerID;
    else
        engine::Log::warning("SetSortOrder on \"" + object().path() + "\": no picture or 3D text to sort");
}

} // namespace Talmereth
