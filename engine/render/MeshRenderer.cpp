#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DrivenValue.h"
#include "engine/core/Fields.h"
#include "engine/geometry/MeshFactory.h"
#include "engine/render/LiveSet.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer);

namespace {
// Tweens tint mesh renderers by this.
const bool drivenValuesAdded = [] {
    DrivenValue::add({"Color", DrivenValue::isA<MeshRenderer>,
                      [](const Component& c) { return static_cast<const MeshRenderer&>(c).color.vec(); },
                      [](Component& c, const glm::vec4& v) {
                          static_cast<MeshRenderer&>(c).color = {v.x, v.y, v.z, v.w};
                      }});
    return true;
}();
} // namespace

void MeshRenderer::fields(Fields& f) {
    f("shape", shape);
    f("color", color);
    f("texture", texture);
    // Checked when reading, so an unknown name is reported at load rather than at drawing.
    if (f.reading() && !texture.empty() && !TextureLibrary::known(texture))
        f.fail("there is no texture named \"" + texture + "\"");
    f("textureOffset", textureOffset);
    f("textureScale", textureScale);
    f("castShadows", castShadows);
    f("lit", lit);
    f("material", material);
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
    if (shape == MeshShape::Custom) return modelShape_ == MeshShape::Custom ? model_.get() : nullptr;
    if (!model_ || modelShape_ != shape) {
        modelShape_ = shape;
        model_ = std::make_unique<Model>(MeshFactory::model(shape));
    }
    return model_.get();
}

MeshData MeshRenderer::meshTriangles() const {
    if (shape != MeshShape::Custom) return MeshFactory::shape(shape);
    return model_ && modelShape_ == MeshShape::Custom ? MeshFactory::merged(*model_) : MeshData{};
}

void MeshRenderer::setModel(Model model) {
    shape = modelShape_ = MeshShape::Custom;
    model_ = std::make_unique<Model>(std::move(model));
}

Material MeshRenderer::surface() const {
    Material m;
    const SharedMaterial* shared = material.material.get();
    m.colour = shared ? shared->color.vec() : color.vec();
    m.textureOffset = shared ? shared->textureOffset : textureOffset;
    m.textureScale = shared ? shared->textureScale : textureScale;
    m.lit = lit;
    m.castsShadows = castShadows;
    return m;
}

const std::string& MeshRenderer::textureName() const {
    return material ? material->texture : texture;
}

Color MeshRenderer::tint() const {
    return material ? material->color : color;
}

void MeshRenderer::detachMaterial() {
    if (!material) return;
    color = material->color;
    texture = material->texture;
    textureOffset = material->textureOffset;
    textureScale = material->textureScale;
    // Cleared last, because the copies above read through it.
    material = {};
}

glm::vec2* MeshRenderer::textureOffsetOf(std::string_view property) {
    if (property != "_MainTex" && property != "_BaseMap") return nullptr;
    // Detached first, so that writing through the pointer moves this renderer's picture alone.
    detachMaterial();
    return &textureOffset;
}

} // namespace engine
