#pragma once
#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// How a text is drawn. `size` is the font size: pixels on the screen overlay, world units per line
// for 3D text.
struct TextStyle {
    float size = 24.0f;
    glm::vec4 colour{1.0f};
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool bold = false;
    bool wrap = true; // break lines to fit the rectangle's width (screen overlay only)
};

// Renders strings into textures with the DejaVu fonts and keeps them while they are in use.
class TextRenderer {
public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Texts not drawn for this many frames are released.
    static constexpr int kKeepFrames = 120;

    explicit TextRenderer(std::string regularFont = kRegularFont, std::string boldFont = kBoldFont);
    ~TextRenderer();

    // A rendered text: its texture and the pixels of it that its glyphs cover.
    struct Block {
        const Texture* texture = nullptr;
        Font::Box ink;
    };

    // White text (tint it when drawing); no texture for empty text or when the font cannot be opened
    // (reported once in the log).
    Block block(std::string_view text, int pixelSize, bool bold, int wrapWidth = 0,
                HAlign align = HAlign::Left);
    const Texture* texture(std::string_view text, int pixelSize, bool bold, int wrapWidth = 0,
                           HAlign align = HAlign::Left) {
        return block(text, pixelSize, bold, wrapWidth, align).texture;
    }
    // Distance between baselines; 0 when the font cannot be opened.
    int lineHeight(int pixelSize, bool bold);
    void endFrame();
    size_t cachedCount() const { return cache_.size(); }

private:
    Font* font(int pixelSize, bool bold);

    struct Entry {
        std::unique_ptr<Texture> texture;
        Font::Box ink;
        long lastUsed = 0;
    };
    std::string paths_[2];
    std::map<std::pair<int, bool>, std::unique_ptr<Font>> fonts_; // null entry: could not open
    std::unordered_map<std::string, Entry> cache_;
    long frame_ = 0;
};

} // namespace engine
