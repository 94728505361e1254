#pragma once
#include "engine/geometry/MeshData.h"
#include "engine/geometry/MeshShape.h"
#include "engine/geometry/Model.h"
#include "engine/geometry/Primitive.h"

namespace engine {

// Builds the built-in shapes (sizes listed in Primitive.h) and the composed models, all facing +Z
// with +Y up. Texture coordinates run 0..1 over each face (boxes), around and along (round shapes).
class MeshFactory {
public:
    static MeshData box();
    static MeshData sphere(int segments = 20, int rings = 12);
    static MeshData capsule(int segments = 20, int ringsPerCap = 5);
    static MeshData cylinder(int segments = 20);
    static MeshData plane();
    static MeshData quad();
    // The shape's mesh with default detail; empty for Primitive::None.
    static MeshData primitive(Primitive shape);
    // A named shape's mesh, a composed model's parts in one mesh; empty for MeshShape::Custom.
    static MeshData shape(MeshShape shape);
    // A model's parts in one mesh, each placed as the model places it.
    static MeshData merged(const Model& model);
    // The composed model of a model shape (Runner to Ambulance) with its default colours; empty for the
    // built-in shapes and Custom.
    static Model model(MeshShape shape);

    // A runner about 1.8 tall standing on y = 0. Pivots: "Hips" (with "Spine"), "Neck",
    // "LeftShoulder"/"RightShoulder" with "LeftElbow"/"RightElbow", "LeftHip"/"RightHip" with
    // "LeftKnee"/"RightKnee". Its left is -X.
    static Model runner(const glm::vec4& shirt = {0.15f, 0.45f, 0.9f, 1.0f},
                        const glm::vec4& trousers = {0.2f, 0.2f, 0.28f, 1.0f},
                        const glm::vec4& skin = {0.95f, 0.75f, 0.6f, 1.0f});
    // A bird about 0.6 long, centred on its body. Pivots "LeftWing" and "RightWing" at the wing roots.
    static Model bird(const glm::vec4& feathers = {0.35f, 0.35f, 0.4f, 1.0f});
    // A small car about 1.6 wide and 3 long with its wheels on y = 0. Wheel pivots "FrontLeftWheel",
    // "FrontRightWheel", "RearLeftWheel", "RearRightWheel" turn about X to roll.
    static Model vehicle(const glm::vec4& paint = {0.85f, 0.15f, 0.12f, 1.0f});
    // An ambulance about 2 wide, 5 long and 2.4 tall with its wheels on y = 0: a white van with a low
    // cab in front, a tall box behind, red stripes and red crosses on its sides, back and roof, and a red
    // and blue light bar. Wheel pivots named as the vehicle's.
    static Model ambulance();
};

} // namespace engine
