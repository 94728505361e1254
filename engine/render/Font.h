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

    // Pixels of a bitmap from its top-left corner.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba; // white, coverage in alpha, top row first
        Box ink;                   // the pixels the glyphs cover (kInkAlpha or more); empty for blank text
    };
    // Coverage from which a pixel counts as drawn ink: fainter edge pixels of anti-aliasing do not.
    static constexpr uint8_t kInkAlpha = 32;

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
