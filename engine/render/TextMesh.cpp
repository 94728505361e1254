/*
 * Reads the settings of a 3D text and keeps the enabled texts in a shared live set, joined in
 * onEnable() and left in onDisable(), for allTexts() to return.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/LiveSet.h"

namespace engine {

ENGINE_COMPONENT(TextMesh);

void TextMesh::fields(Fields& f) {
    f("text", text);
    f("characterSize", characterSize);
    f("color", color);
    f("anchor", anchor);
    f("bold", bold);
    f("sortingOrder", sortingOrder);
}

void TextMesh::onEnable() {
    LiveSet<TextMesh>::add(this);
}

void TextMesh::onDisable() {
    LiveSet<TextMesh>::remove(this);
}

const std::vector<TextMesh*>& TextMesh::allTexts() {
    return LiveSet<TextMesh>::items();
}

} // namespace engine
