#pragma once
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class Fields;

// A set of layers, one bit per layer (bit n is layer n), as ray casts and overlap tests take it.
// In a scene file: a layer name ("ClimbableWalls"), a list of names or layer numbers
// (["Default", "ClimbableWalls", 9]) or the bits as one number (768). An unknown name is an error.
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }

    static constexpr uint32_t kEverything = 0xffffffffu;
    static constexpr uint32_t kNothing = 0u;

    // The mask of the named layers; an unknown name adds nothing (and logs a warning).
    static LayerMask getMask(std::initializer_list<std::string_view> names);
    // The layer with this name, -1 when none has it.
    static int nameToLayer(std::string_view name);
    // The name of a layer, "" when it has none.
    static std::string layerToName(int layer);
};

void read(Fields& f, const nlohmann::json& j, LayerMask& v);
void write(nlohmann::json& j, const LayerMask& v);

} // namespace engine
