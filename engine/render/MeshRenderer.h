#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Built-in shapes (sizes as in Primitive.h) and composed models (MeshFactory's runner, bird, vehicle).
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, Quad, Runner, Bird, Vehicle };

// Draws a shape or a composed model at its object's transform. The fields are read every frame, so the
// game may change the colour, the texture and its offset (scrolling) at run time. Models are drawn in
// their parts' colours times `color`; texture, lit and castShadows apply to the built-in shapes.
class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Color color = Color::white(); // alpha below 1 draws blended; tints every part of a model
    std::string texture;          // a TextureLibrary name; "" for none
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    bool castShadows = true;
    bool lit = true;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The composed model of a model shape, made on first use, whose parts (pivots) the game may turn;
    // null for the built-in shapes.
    Model* model();
    bool isModel() const { return shape >= MeshShape::Runner; }
    // The surface for the built-in shapes (the texture is set by the caller).
    Material material() const;

    static const std::vector<MeshRenderer*>& allRenderers();

private:
    std::unique_ptr<Model> model_;
    MeshShape modelShape_ = MeshShape::Box;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::MeshShape, "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Runner",
                  "Bird", "Vehicle");
