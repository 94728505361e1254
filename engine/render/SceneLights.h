#pragma once
#include "engine/render/Renderer.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// The lights of a 3D pass: ambient, the sun, and the point lights nearest the camera (at most
// Renderer::kMaxPointLights), each of which reaches only the draws within its range.
class SceneLights {
public:
    static constexpr int kMax = Renderer::kMaxPointLights;

    // Point lights packed for a program: position and range, colour times intensity.
    struct Packed {
        std::array<glm::vec4, kMax> positions{};
        std::array<glm::vec3, kMax> colours{};
        int count = 0;
    };

    void set(const Renderer::Lights& lights) { lights_ = lights; }
    const Renderer::Lights& lights() const { return lights_; }

    // Chooses the pass's point lights: the nearest to the camera.
    void choose(const glm::vec3& cameraPosition);
    // Which of the pass's point lights reach a bounding sphere (a bit for each).
    uint32_t reaching(const glm::vec3& centre, float radius) const;
    Packed packed(uint32_t reaching) const;

    // Towards the sun, and its colour (black when it is off).
    glm::vec3 toSun() const;
    glm::vec3 sunColour() const;
    bool sunCastsShadows() const { return lights_.sunEnabled && lights_.sun.castsShadows; }

private:
    Renderer::Lights lights_;
    std::vector<glm::vec4> positions_; // the pass's point lights: position, range
    std::vector<glm::vec3> colours_;
};

} // namespace engine
