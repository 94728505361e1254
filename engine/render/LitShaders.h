#pragma once
#include "engine/render/SceneLights.h"
#include "engine/render/Shader.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>

namespace engine {

// The programs that draw meshes (shaders/lit.vert, lit.frag): one for each combination of the features a
// draw uses, built on first use. A draw without a texture, without light, out of every point light's
// reach or without shadows runs a program that leaves that work out, rather than skipping it at run time.
class LitShaders {
public:
    struct Features {
        bool lit = true;
        bool textured = false;
        bool pointLights = false; // some point light reaches the draw
        bool shadows = false;
    };
    // What every draw of a pass shares.
    struct Pass {
        glm::mat4 viewProjection{1.0f};
        glm::mat4 lightMatrix{1.0f};                    // the shadow map's, when shadows are drawn
        glm::vec4 shadowBounds{0.0f, 0.0f, 1.0f, 1.0f}; // the part of the map that holds shadows
        float normalOffset = 0.0f;                      // shadow lookups move this far along the normal
        const SceneLights* lights = nullptr;
    };

    // Starts a pass: programs take its settings when next used.
    void begin(const Pass& pass);
    // Makes the program of these features current, with the pass's settings and the point lights that
    // reach the draw. Throws std::runtime_error when it cannot be built.
    void use(Features features, uint32_t reachingLights);

private:
    struct Program {
        Shader shader;
        int viewProjection, ambient, sunDirection, sunColour, pointCount, pointPosition, pointColour,
            lightMatrix, normalOffset, shadowBounds;
        uint64_t pass = 0;             // the pass whose settings it holds
        uint32_t uploadedLights = ~0u; // which point lights it holds

        explicit Program(Features f);
    };

    Pass pass_;
    uint64_t passNumber_ = 0;
    std::map<int, std::unique_ptr<Program>> programs_;
};

} // namespace engine
