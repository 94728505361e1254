#pragma once
#include "engine/core/Color.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Fields;

// A surface that many renderers share by name: changing it (its colour, its picture, the picture's
// offset to scroll it) changes every renderer and rig that names it, at once. The engine keeps one of
// each name, made on first use with the values the game's material file gives it
// (Assets/Materials.json: {"materials": {"Water": {"color": "#3A7BD5", "texture": "noise"}}}), else white.
class SharedMaterial {
public:
    std::string name;
    Color color = Color::white();
    std::string texture; // a TextureLibrary picture; "" for none
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};

    void fields(Fields& f);

    // The current engine's material of that name (made on first use).
    static std::shared_ptr<SharedMaterial> get(const std::string& name);
};

// A field naming a shared material ("material": "Water"); read as the material itself.
struct MaterialRef {
    std::shared_ptr<SharedMaterial> material;
    SharedMaterial* operator->() const { return material.get(); }
    explicit operator bool() const { return static_cast<bool>(material); }
};
void read(Fields& f, const nlohmann::json& j, MaterialRef& v);
void write(nlohmann::json& j, const MaterialRef& v);

} // namespace engine
