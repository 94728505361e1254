#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A TrueType font at one pixel size (SDL2_ttf).
class Font {
public:
    enum class Align { Left, Centre, Right }; // of wrapped lines against each other

    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba; // white, coverage in alpha, top row first
    };

    // Throws std::runtime_error naming the file when it cannot be opened.
    Font(const std::string& path, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return pixelSize_; }
    int lineHeight() const;
    // The text in lines broken at newlines and, when wrapWidth > 0, before words that would pass it.
    // Empty for empty text.
    Bitmap render(std::string_view text, int wrapWidth, Align align) const;

private:
    TTF_Font* font_ = nullptr;
    int pixelSize_ = 0;
};

} // namespace engine
