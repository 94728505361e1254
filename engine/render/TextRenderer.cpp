#include "engine/render/TextRenderer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {

TextRenderer::TextRenderer(std::string regularFont, std::string boldFont)
    : paths_{std::move(regularFont), std::move(boldFont)} {}

TextRenderer::~TextRenderer() = default;

Font* TextRenderer::font(int pixelSize, bool bold) {
    auto key = std::make_pair(std::clamp(pixelSize, 1, 512), bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        std::unique_ptr<Font> opened;
        try {
            opened = std::make_unique<Font>(paths_[bold ? 1 : 0], key.first);
        } catch (const std::runtime_error& e) {
            // A font that fails to open is stored as null, so it is not tried again at that size.
            // The error is logged once for each weight: if bold fails at 16 and then at 32, only
            // the first is reported.
            bool reported = std::any_of(fonts_.begin(), fonts_.end(),
                                        [&](const auto& f) { return f.first.second == bold && !f.second; });
            if (!reported) Log::error(std::string("TextRenderer: ") + e.what());
        }
        it = fonts_.emplace(key, std::move(opened)).first;
    }
    return it->second.get();
}

TextRenderer::Block TextRenderer::block(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                                        HAlign align) {
    if (text.empty()) return {};
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) +
                      static_cast<char>('0' + static_cast<int>(align)) + "|" + std::string(text);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Font* f = font(pixelSize, bold);
        if (!f) return {};
        Font::Bitmap bitmap = f->render(text, wrapWidth, static_cast<Font::Align>(align));
        std::unique_ptr<Texture> texture;
        if (bitmap.width > 0 && bitmap.height > 0)
            texture = std::make_unique<Texture>(bitmap.width, bitmap.height, bitmap.rgba.data());
        it = cache_.emplace(std::move(key), Entry{std::move(texture), bitmap.ink, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return {it->second.texture.get(), it->second.ink};
}

int TextRenderer::lineHeight(int pixelSize, bool bold) {
    Font* f = font(pixelSize, bold);
    return f ? f->lineHeight() : 0;
}

void TextRenderer::endFrame() {
    ++frame_;
    // Only textures expire; opened fonts stay for the renderer's lifetime.
    std::erase_if(cache_, [&](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
}

} // namespace engine
