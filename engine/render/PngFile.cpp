#include "engine/render/PngFile.h"

#include "engine/core/RegularFile.h"

#include <algorithm>
#include <stb_image_write.h>

namespace engine {

bool PngFile::write(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height,
                    std::string& error) {
    const size_t pixels = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    if (pixels == 0 || rgba.size() < pixels * 4) {
        error = "cannot write the screenshot \"" + file + "\": there is no picture";
        return false;
    }
    std::vector<uint8_t> rgb(pixels * 3);
    for (size_t i = 0; i < pixels; ++i)
        std::copy_n(&rgba[i * 4], 3, &rgb[i * 3]);
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    std::string why;
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3))
        why = "the picture could not be encoded";
    else
        RegularFile::write(file, png, why);
    if (why.empty()) return true;
    error = "cannot write the screenshot \"" + file + "\": " + why;
    return false;
}

} // namespace engine
