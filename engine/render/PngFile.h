#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Pictures saved as PNG files (screenshots).
class PngFile {
public:
    // Writes RGBA pixels, rows from the top, as an RGB picture. Only a regular file or a new path is
    // written (a named pipe, a device or a folder is refused, never waited on), and a write that fails
    // (a full disk) is reported: false with the reason in `error`, naming the file.
    static bool write(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height,
                      std::string& error);
};

} // namespace engine
