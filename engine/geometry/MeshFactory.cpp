#include "engine/geometry/MeshFactory.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = glm::pi<float>();

// Turns every triangle so that it winds counter-clockwise on screen when seen from the side its
// normals face. (In this left-handed space, that makes the cross product of its edges point inwards.)
MeshData fixWinding(MeshData data) {
    auto& v = data.vertices;
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        uint32_t& a = data.indices[i];
        uint32_t& b = data.indices[i + 1];
        uint32_t& c = data.indices[i + 2];
        glm::vec3 g = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(g, v[a].normal + v[b].normal + v[c].normal) > 0.0f) std::swap(b, c);
    }
    return data;
}

// A (rows + 1) x (columns + 1) grid of vertices joined into quads.
void addGrid(MeshData& data, int rows, int columns, auto&& vertexAt) {
    auto base = static_cast<uint32_t>(data.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            data.vertices.push_back(vertexAt(r, c));
    auto at = [&](int r, int c) { return base + static_cast<uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            data.indices.insert(data.indices.end(), {at(r, c), at(r + 1, c), at(r + 1, c + 1), at(r, c),
                                                     at(r + 1, c + 1), at(r, c + 1)});
}

// One flat face: centre, normal and the two half-extents along it.
void addFace(MeshData& data, glm::vec3 centre, glm::vec3 normal, glm::vec3 halfU, glm::vec3 halfV) {
    addGrid(data, 1, 1, [&](int r, int c) {
        glm::vec2 uv(static_cast<float>(c), static_cast<float>(r));
        return MeshVertex{centre + halfU * (uv.x * 2.0f - 1.0f) + halfV * (uv.y * 2.0f - 1.0f), normal, uv};
    });
}

// A round shape of revolution about Y: rings of (height, radius, normal's y, normal's radial part).
struct Ring {
    float y, radius, ny, nr, v;
};

void addRevolved(MeshData& data, const std::vector<Ring>& rings, int segments) {
    addGrid(data, static_cast<int>(rings.size()) - 1, segments, [&](int r, int c) {
        const Ring& ring = rings[static_cast<size_t>(r)];
        float u = static_cast<float>(c) / static_cast<float>(segments);
        float a = u * 2.0f * kPi;
        glm::vec3 radial(std::sin(a), 0.0f, std::cos(a));
        return MeshVertex{radial * ring.radius + glm::vec3(0.0f, ring.y, 0.0f),
                          glm::normalize(radial * ring.nr + glm::vec3(0.0f, ring.ny, 0.0f)),
                          {u, ring.v}};
    });
}

// Quarter-circle rings of a hemisphere of radius 0.5 centred at yCentre, from pole to equator.
void addCapRings(std::vector<Ring>& rings, int count, float yCentre, float sign, float v0, float v1) {
    for (int i = 0; i <= count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count);
        float a = t * 0.5f * kPi; // 0 at the pole
        float ny = std::cos(a) * sign;
        float nr = std::sin(a);
        rings.push_back({yCentre + 0.5f * ny, 0.5f * nr, ny, nr, v0 + (v1 - v0) * t});
    }
}

void addDisc(MeshData& data, float y, float sign, int segments) {
    auto centre = static_cast<uint32_t>(data.vertices.size());
    glm::vec3 n(0.0f, sign, 0.0f);
    data.vertices.push_back({{0.0f, y, 0.0f}, n, {0.5f, 0.5f}});
    for (int c = 0; c <= segments; ++c) {
        float a = static_cast<float>(c) / static_cast<float>(segments) * 2.0f * kPi;
        glm::vec2 p(std::sin(a), std::cos(a));
        data.vertices.push_back({{p.x * 0.5f, y, p.y * 0.5f}, n, p * 0.5f + 0.5f});
        if (c > 0) data.indices.insert(data.indices.end(), {centre, centre + c, centre + c + 1});
    }
}

Model::Part part(std::string name, int parent, Primitive shape, glm::vec3 position, glm::vec3 scale,
                 glm::vec4 colour, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    return {std::move(name), parent, shape, position, rotation, scale, colour};
}

int add(Model& model, Model::Part p) {
    model.parts.push_back(std::move(p));
    return static_cast<int>(model.parts.size()) - 1;
}
// Four wheels, each a tyre on a hub ("FrontLeftWheel" ... "RearRightWheel") that turns about X to roll:
// the hubs `track` to either side, `height` up and `axle` ahead of and behind the middle.
void addWheels(Model& m, float track, float height, float axle, const glm::vec3& tyreSize) {
    const glm::vec4 tyre(0.08f, 0.08f, 0.08f, 1.0f);
    const glm::quat wheelTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    for (float z : {axle, -axle}) {
        for (float side : {-1.0f, 1.0f}) {
            std::string name =
                std::string(z > 0 ? "Front" : "Rear") + (side < 0 ? "Left" : "Right") + "Wheel";
            int hub = add(m, part(name, -1, Primitive::None, {track * side, height, z}, glm::vec3(1), tyre));
            add(m, part(name + "Tyre", hub, Primitive::Cylinder, {0, 0, 0}, tyreSize, tyre, wheelTurn));
        }
    }
}

} // namespace

MeshData MeshFactory::box() {
    MeshData data;
    const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    addFace(data, -z, {0, 0, -1}, x, y);
    addFace(data, z, {0, 0, 1}, -x, y);
    addFace(data, x, {1, 0, 0}, z, y);
    addFace(data, -x, {-1, 0, 0}, -z, y);
    addFace(data, y, {0, 1, 0}, x, z);
    addFace(data, -y, {0, -1, 0}, x, -z);
    return fixWinding(std::move(data));
}

MeshData MeshFactory::sphere(int segments, int rings) {
    std::vector<Ring> r;
    for (int i = 0; i <= rings; ++i) {
        float a = static_cast<float>(i) / static_cast<float>(rings) * kPi;
        r.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a),
                     1.0f - static_cast<float>(i) / static_cast<float>(rings)});
    }
    MeshData data;
    addRevolved(data, r, segments);
    return fixWinding(std::move(data));
}

MeshData MeshFactory::capsule(int segments, int ringsPerCap) {
    std::vector<Ring> r;
    addCapRings(r, ringsPerCap, 0.5f, 1.0f, 1.0f, 0.75f);
    std::vector<Ring> bottom;
    addCapRings(bottom, ringsPerCap, -0.5f, -1.0f, 0.0f, 0.25f);
    r.insert(r.end(), bottom.rbegin(), bottom.rend());
    MeshData data;
    addRevolved(data, r, segments);
    return fixWinding(std::move(data));
}

MeshData MeshFactory::cylinder(int segments) {
    MeshData data;
    addRevolved(data, {{1.0f, 0.5f, 0.0f, 1.0f, 1.0f}, {-1.0f, 0.5f, 0.0f, 1.0f, 0.0f}}, segments);
    addDisc(data, 1.0f, 1.0f, segments);
    addDisc(data, -1.0f, -1.0f, segments);
    return fixWinding(std::move(data));
}

MeshData MeshFactory::plane() {
    MeshData data;
    addFace(data, glm::vec3(0.0f), {0, 1, 0}, {5, 0, 0}, {0, 0, 5});
    return fixWinding(std::move(data));
}

MeshData MeshFactory::quad() {
    MeshData data;
    addFace(data, glm::vec3(0.0f), {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return fixWinding(std::move(data));
}

MeshData MeshFactory::primitive(Primitive shape) {
    switch (shape) {
    case Primitive::None:
        return {};
    case Primitive::Box:
        return box();
    case Primitive::Sphere:
        return sphere();
    case Primitive::Capsule:
        return capsule();
    case Primitive::Cylinder:
        return cylinder();
    case Primitive::Plane:
        return plane();
    case Primitive::Quad:
        return quad();
    }
    return {};
}

MeshData MeshFactory::shape(MeshShape shape) {
    switch (shape) {
    case MeshShape::Box:
        return box();
    case MeshShape::Sphere:
        return sphere();
    case MeshShape::Capsule:
        return capsule();
    case MeshShape::Cylinder:
        return cylinder();
    case MeshShape::Plane:
        return plane();
    case MeshShape::Quad:
        return quad();
    default:
        return merged(model(shape)); // a composed model's parts, none for Custom
    }
}

MeshData MeshFactory::merged(const Model& model) {
    const std::vector<glm::mat4> matrices = model.partMatrices();
    MeshData out;
    for (size_t i = 0; i < model.parts.size(); ++i) {
        if (model.parts[i].shape == Primitive::None) continue;
        const auto base = static_cast<uint32_t>(out.vertices.size());
        const glm::mat4& m = matrices[i];
        const glm::mat3 linear(m);
        const glm::mat3 normals =
            glm::determinant(linear) != 0.0f ? glm::transpose(glm::inverse(linear)) : linear;
        const MeshData part = primitive(model.parts[i].shape);
        for (MeshVertex v : part.vertices) {
            v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
            const glm::vec3 n = normals * v.normal;
            if (glm::dot(n, n) > 0.0f) v.normal = glm::normalize(n);
            out.vertices.push_back(v);
        }
        for (uint32_t index : part.indices)
            out.indices.push_back(base + index);
    }
    return out;
}

Model MeshFactory::model(MeshShape shape) {
    switch (shape) {
    case MeshShape::Runner:
        return runner();
    case MeshShape::Bird:
        return bird();
    case MeshShape::Vehicle:
        return vehicle();
    case MeshShape::Ambulance:
        return ambulance();
    default:
        return {};
    }
}

Model MeshFactory::runner(const glm::vec4& shirt, const glm::vec4& trousers, const glm::vec4& skin) {
    Model m;
    const glm::vec4 shoes(0.1f, 0.1f, 0.1f, 1.0f);
    int hips = add(m, part("Hips", -1, Primitive::None, {0, 0.95f, 0}, glm::vec3(1), trousers));
    add(m, part("Pelvis", hips, Primitive::Box, {0, 0.02f, 0}, {0.36f, 0.16f, 0.22f}, trousers));
    int spine = add(m, part("Spine", hips, Primitive::None, {0, 0.08f, 0}, glm::vec3(1), shirt));
    add(m, part("Torso", spine, Primitive::Box, {0, 0.24f, 0}, {0.42f, 0.48f, 0.24f}, shirt));
    int neck = add(m, part("Neck", spine, Primitive::None, {0, 0.5f, 0}, glm::vec3(1), skin));
    add(m, part("Head", neck, Primitive::Sphere, {0, 0.16f, 0.01f}, {0.26f, 0.3f, 0.28f}, skin));
    for (float side : {-1.0f, 1.0f}) {
        std::string s = side < 0 ? "Left" : "Right";
        int shoulder = add(
            m, part(s + "Shoulder", spine, Primitive::None, {0.27f * side, 0.44f, 0}, glm::vec3(1), shirt));
        add(m,
            part(s + "UpperArm", shoulder, Primitive::Capsule, {0, -0.15f, 0}, {0.11f, 0.16f, 0.11f}, shirt));
        int elbow = add(m, part(s + "Elbow", shoulder, Primitive::None, {0, -0.3f, 0}, glm::vec3(1), skin));
        add(m, part(s + "Forearm", elbow, Primitive::Capsule, {0, -0.14f, 0}, {0.09f, 0.15f, 0.09f}, skin));
        int hip =
            add(m, part(s + "Hip", hips, Primitive::None, {0.1f * side, -0.04f, 0}, glm::vec3(1), trousers));
        add(m, part(s + "Thigh", hip, Primitive::Capsule, {0, -0.22f, 0}, {0.15f, 0.23f, 0.15f}, trousers));
        int knee = add(m, part(s + "Knee", hip, Primitive::None, {0, -0.44f, 0}, glm::vec3(1), trousers));
        add(m, part(s + "Shin", knee, Primitive::Capsule, {0, -0.21f, 0}, {0.12f, 0.22f, 0.12f}, trousers));
        add(m, part(s + "Foot", knee, Primitive::Box, {0, -0.43f, 0.05f}, {0.12f, 0.08f, 0.26f}, shoes));
    }
    return m;
}

Model MeshFactory::bird(const glm::vec4& feathers) {
    Model m;
    const glm::vec4 beak(0.95f, 0.6f, 0.1f, 1.0f);
    const glm::vec4 eye(0.05f, 0.05f, 0.05f, 1.0f);
    add(m, part("Body", -1, Primitive::Sphere, {0, 0, 0}, {0.24f, 0.22f, 0.42f}, feathers));
    int head = add(m, part("Head", -1, Primitive::Sphere, {0, 0.1f, 0.22f}, {0.17f, 0.17f, 0.18f}, feathers));
    add(m, part("Beak", head, Primitive::Box, {0, -0.05f, 0.6f}, {0.35f, 0.25f, 0.6f}, beak,
                glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))));
    for (float side : {-1.0f, 1.0f}) {
        std::string s = side < 0 ? "Left" : "Right";
        add(m, part(s + "Eye", head, Primitive::Sphere, {0.3f * side, 0.15f, 0.3f}, glm::vec3(0.22f), eye));
        int wing = add(
            m, part(s + "Wing", -1, Primitive::None, {0.1f * side, 0.04f, 0.02f}, glm::vec3(1), feathers));
        add(m,
            part(s + "WingBlade", wing, Primitive::Box, {0.2f * side, 0, 0}, {0.4f, 0.025f, 0.2f}, feathers));
    }
    add(m, part("Tail", -1, Primitive::Box, {0, 0.03f, -0.27f}, {0.13f, 0.025f, 0.16f}, feathers,
                glm::angleAxis(glm::radians(-15.0f), glm::vec3(1, 0, 0))));
    return m;
}

Model MeshFactory::vehicle(const glm::vec4& paint) {
    Model m;
    const glm::vec4 glass(0.2f, 0.3f, 0.4f, 1.0f);
    const glm::vec4 lamp(1.0f, 0.95f, 0.6f, 1.0f);
    const glm::vec4 rear(0.8f, 0.05f, 0.05f, 1.0f);
    add(m, part("Body", -1, Primitive::Box, {0, 0.55f, 0}, {1.6f, 0.5f, 3.0f}, paint));
    add(m, part("Cabin", -1, Primitive::Box, {0, 1.02f, -0.2f}, {1.4f, 0.46f, 1.5f}, paint));
    add(m, part("Windscreen", -1, Primitive::Box, {0, 1.02f, 0.56f}, {1.3f, 0.38f, 0.04f}, glass));
    add(m, part("RearWindow", -1, Primitive::Box, {0, 1.02f, -0.96f}, {1.3f, 0.38f, 0.04f}, glass));
    addWheels(m, 0.75f, 0.32f, 1.0f, {0.64f, 0.13f, 0.64f});
    for (float z : {1.0f, -1.0f}) {
        for (float side : {-1.0f, 1.0f})
            add(m, part(std::string(z > 0 ? "Head" : "Tail") + "Lamp" + (side < 0 ? "Left" : "Right"), -1,
                        Primitive::Box, {0.55f * side, 0.62f, 1.5f * z}, {0.3f, 0.12f, 0.04f},
                        z > 0 ? lamp : rear));
    }
    return m;
}

Model MeshFactory::ambulance() {
    Model m;
    const glm::vec4 white(0.96f, 0.97f, 0.98f, 1.0f);
    const glm::vec4 red(0.84f, 0.1f, 0.1f, 1.0f);
    const glm::vec4 blue(0.1f, 0.35f, 0.95f, 1.0f);
    const glm::vec4 glass(0.2f, 0.3f, 0.4f, 1.0f);
    const glm::vec4 lamp(1.0f, 0.95f, 0.6f, 1.0f);
    const glm::vec4 seam(0.55f, 0.58f, 0.62f, 1.0f);
    // The cab in front and the patient's box behind it.
    add(m, part("Cab", -1, Primitive::Box, {0, 0.8f, 1.6f}, {1.9f, 1.0f, 1.5f}, white));
    add(m, part("Box", -1, Primitive::Box, {0, 1.35f, -0.75f}, {2.0f, 2.0f, 3.2f}, white));
    add(m, part("Windscreen", -1, Primitive::Box, {0, 1.06f, 2.36f}, {1.7f, 0.42f, 0.04f}, glass));
    for (float side : {-1.0f, 1.0f})
        add(m, part(side < 0 ? "LeftWindow" : "RightWindow", -1, Primitive::Box, {0.96f * side, 1.06f, 1.75f},
                    {0.04f, 0.36f, 0.8f}, glass));
    add(m, part("CabStripe", -1, Primitive::Box, {0, 0.62f, 1.6f}, {1.94f, 0.16f, 1.52f}, red));
    add(m, part("BoxStripe", -1, Primitive::Box, {0, 0.62f, -0.75f}, {2.04f, 0.16f, 3.22f}, red));
    add(m, part("RearDoors", -1, Primitive::Box, {0, 1.3f, -2.36f}, {0.03f, 1.8f, 0.04f}, seam));
    // Red crosses where they are seen: both sides, the back and the roof.
    const auto cross = [&](const std::string& name, glm::vec3 at, glm::vec3 upright, glm::vec3 across) {
        add(m, part(name + "Upright", -1, Primitive::Box, at, upright, red));
        add(m, part(name + "Across", -1, Primitive::Box, at, across, red));
    };
    for (float side : {-1.0f, 1.0f})
        cross(side < 0 ? "LeftCross" : "RightCross", {1.01f * side, 1.6f, -0.75f}, {0.02f, 0.76f, 0.24f},
              {0.02f, 0.24f, 0.76f});
    cross("BackCross", {0.55f, 1.75f, -2.36f}, {0.24f, 0.6f, 0.04f}, {0.6f, 0.24f, 0.04f});
    cross("RoofCross", {0, 2.36f, -0.75f}, {0.3f, 0.02f, 1.1f}, {1.1f, 0.02f, 0.3f});
    add(m, part("RedLight", -1, Primitive::Box, {-0.38f, 1.38f, 1.7f}, {0.56f, 0.16f, 0.3f}, red));
    add(m, part("BlueLight", -1, Primitive::Box, {0.38f, 1.38f, 1.7f}, {0.56f, 0.16f, 0.3f}, blue));
    addWheels(m, 0.88f, 0.38f, 1.55f, {0.76f, 0.2f, 0.76f});
    for (float side : {-1.0f, 1.0f})
        add(m, part(side < 0 ? "HeadLampLeft" : "HeadLampRight", -1, Primitive::Box,
                    {0.62f * side, 0.68f, 2.36f}, {0.34f, 0.14f, 0.04f}, lamp));
    return m;
}

} // namespace engine
