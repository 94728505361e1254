#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// An RGBA picture in memory (width * height * 4 bytes, top row first), before it goes to the graphics
// card as a Texture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

} // namespace engine
