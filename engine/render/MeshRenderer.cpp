#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/LiveSet.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer);

void MeshRenderer::fields(Fields& f) {
    f("shape", shape);
    f("color", color);
    f("texture", texture);
    if (f.reading() && !texture.empty() && !TextureLibrary::known(texture))
        f.fail("there is no texture named \"" + texture + "\"");
    f("textureOffset", textureOffset);
    f("textureScale", textureScale);
    f("castShadows", castShadows);
    f("lit", lit);
}

void MeshRenderer::onEnable() {
    LiveSet<MeshRenderer>::add(this);
}

void MeshRenderer::onDisable() {
    LiveSet<MeshRenderer>::remove(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() {
    return LiveSet<MeshRenderer>::items();
}

Model* MeshRenderer::model() {
    if (!isModel()) return nullptr;
    if (!model_ || modelShape_ != shape) {
        modelShape_ = shape;
        model_ = std::make_unique<Model>(shape == MeshShape::Runner ? MeshFactory::runner()
                                         : shape == MeshShape::Bird ? MeshFactory::bird()
                                                                    : MeshFactory::vehicle());
    }
    return model_.get();
}

Material MeshRenderer::material() const {
    Material m;
    m.colour = color.vec();
    m.textureOffset = textureOffset;
    m.textureScale = textureScale;
    m.lit = lit;
    m.castsShadows = castShadows;
    return m;
}

} // namespace engine
