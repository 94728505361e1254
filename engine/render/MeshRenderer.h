#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/geometry/MeshShape.h"
#include "engine/geometry/MeshSource.h"
#include "engine/geometry/Model.h"
#include "engine/render/Material.h"
#include "engine/render/SharedMaterial.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Draws a shape or a composed model at its object's transform. The fields are read every frame, so the
// game may change the colour, the texture and its offset (scrolling) at run time. Models are drawn in
// their parts' colours times `color`; texture, lit and castShadows apply to the built-in shapes.
class MeshRenderer : public Component, public MeshSource {
public:
    MeshShape shape = MeshShape::Box;
    Color color = Color::white(); // alpha below 1 draws blended; tints every part of a model
    std::string texture;          // a TextureLibrary name; "" for none
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    bool castShadows = true;
    bool lit = true;
    // A shared material: when set, its colour, picture, offset and scale are drawn instead of the
    // renderer's own (a model is tinted by its colour), so changing it changes every renderer naming it.
    MaterialRef material;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    // The shape's triangles (a given model's for Custom), for a mesh collider on the object.
    MeshData meshTriangles() const override;

    // The composed model of a model shape, made on first use, whose parts (pivots) the game may turn;
    // null for the built-in shapes (and for Custom before setModel).
    Model* model();
    bool isModel() const { return shape >= MeshShape::Runner; }
    // Draws this model (shape Custom from now on).
    void setModel(Model model);
    // The surface for the built-in shapes (the texture is set by the caller), with the shared material's
    // values when there is one.
    Material surface() const;
    // The picture drawn: the shared material's when there is one, else `texture`.
    const std::string& textureName() const;
    // The colour a model is tinted with.
    Color tint() const;
    // Gives the renderer a material of its own: the shared material's values are copied into its own
    // fields and it stops following the shared one (so changes from now on are its alone).
    void detachMaterial();
    // The texture offset of a picture by its shader property name: "_MainTex" and "_BaseMap" both name
    // the one picture (the renderer's own, after detaching a shared material); null for other names.
    glm::vec2* textureOffsetOf(std::string_view property);

    static const std::vector<MeshRenderer*>& allRenderers();

private:
    std::unique_ptr<Model> model_;
    MeshShape modelShape_ = MeshShape::Box;
};

} // namespace engine
