#include "engine/render/LitShaders.h"

#include "engine/platform/GL.h"
#include "engine/render/ShaderSources.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>

namespace engine {

namespace {

// Unlit draws use neither lights nor shadows: one program serves them all.
LitShaders::Features normalised(LitShaders::Features f) {
    if (!f.lit) f.pointLights = f.shadows = false;
    return f;
}

int keyOf(LitShaders::Features f) {
    // One bit per feature gives each combination its own key: lit, textured and shadowed is 1 + 2
    // + 8 = 11.
    return (f.lit ? 1 : 0) | (f.textured ? 2 : 0) | (f.pointLights ? 4 : 0) | (f.shadows ? 8 : 0);
}

std::string nameOf(LitShaders::Features f) {
    std::string name = f.lit ? "lit" : "unlit";
    if (f.textured) name += ", textured";
    if (f.pointLights) name += ", point lights";
    if (f.shadows) name += ", shadows";
    return name;
}

std::string definesOf(LitShaders::Features f) {
    auto define = [](const char* name, bool on) {
        return std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    };
    return define("LIT", f.lit) + define("TEXTURED", f.textured) + define("POINT_LIGHTS", f.pointLights) +
           define("SHADOWS", f.shadows);
}

} // namespace

LitShaders::Program::Program(Features f)
    : shader(nameOf(f), std::string(shader_sources::litVert), std::string(shader_sources::litFrag),
             definesOf(f)) {
    auto at = [&](const char* name) { return shader.location(name); };
    viewProjection = at("uViewProjection");
    ambient = at("uAmbient");
    sunDirection = at("uSunDirection");
    sunColour = at("uSunColour");
    pointCount = at("uPointCount");
    pointPosition = at("uPointPosition");
    pointColour = at("uPointColour");
    lightMatrix = at("uLightMatrix");
    normalOffset = at("uNormalOffset");
    shadowBounds = at("uShadowBounds");
    shader.use();
    gl::Uniform1i(at("uTexture"), 0);
    gl::Uniform1i(at("uShadowMap"), 1);
}

void LitShaders::begin(const Pass& pass) {
    pass_ = pass;
    ++passNumber_;
}

void LitShaders::use(Features features, uint32_t reachingLights) {
    features = normalised(features);
    auto& slot = programs_[keyOf(features)];
    if (!slot) slot = std::make_unique<Program>(features);
    Program& p = *slot;
    p.shader.use();
    if (p.pass != passNumber_) {
        p.pass = passNumber_;
        p.uploadedLights = ~0u;
        gl::UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(pass_.viewProjection));
        if (pass_.lights) {
            const Renderer::Lights& l = pass_.lights->lights();
            const glm::vec3 toSun = pass_.lights->toSun(), sunColour = pass_.lights->sunColour();
            gl::Uniform3fv(p.ambient, 1, glm::value_ptr(l.ambient));
            gl::Uniform3fv(p.sunDirection, 1, glm::value_ptr(toSun));
            gl::Uniform3fv(p.sunColour, 1, glm::value_ptr(sunColour));
        }
        if (p.lightMatrix >= 0) {
            gl::UniformMatrix4fv(p.lightMatrix, 1, GL_FALSE, glm::value_ptr(pass_.lightMatrix));
            gl::Uniform1f(p.normalOffset, pass_.normalOffset);
            gl::Uniform4fv(p.shadowBounds, 1, glm::value_ptr(pass_.shadowBounds));
        }
    }
    if (features.pointLights && pass_.lights && p.uploadedLights != reachingLights) {
        p.uploadedLights = reachingLights;
        const SceneLights::Packed packed = pass_.lights->packed(reachingLights);
        gl::Uniform1i(p.pointCount, packed.count);
        if (packed.count > 0) {
            gl::Uniform4fv(p.pointPosition, packed.count, glm::value_ptr(packed.positions[0]));
            gl::Uniform3fv(p.pointColour, packed.count, glm::value_ptr(packed.colours[0]));
        }
    }
}

} // namespace engine
