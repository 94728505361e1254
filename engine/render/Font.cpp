#include "engine/render/Font.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstring>
#include <stdexcept>

namespace engine {

Font::Font(const std::string& path, int pixelSize) : pixelSize_(pixelSize) {
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("Font: cannot start SDL_ttf: ") + TTF_GetError());
    font_ = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font_) {
        // Copied first, because TTF_GetError points into a buffer that SDL owns.
        std::string error = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("Font: cannot open " + path + ": " + error);
    }
}

Font::~Font() {
    // The font must be closed while SDL_ttf is still running.
    TTF_CloseFont(font_);
    TTF_Quit();
}

int Font::lineHeight() const {
    return TTF_FontLineSkip(font_);
}

Font::Bitmap Font::render(std::string_view text, int wrapWidth, Align align) const {
    Bitmap out;
    if (text.empty()) return out;
    std::string s(text);
    TTF_SetFontWrappedAlign(font_, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == Align::Centre ? TTF_WRAPPED_ALIGN_CENTER
                                                            : TTF_WRAPPED_ALIGN_RIGHT);
    // Lines break between words only: a word wider than the box overflows it rather than splitting.
    if (wrapWidth > 0) {
        size_t start = 0;
        while (start < s.size()) {
            size_t end = s.find_first_of(" \n", start);
            if (end == std::string::npos) end = s.size();
            int w = 0, h = 0;
            if (end > start && TTF_SizeUTF8(font_, s.substr(start, end - start).c_str(), &w, &h) == 0)
                wrapWidth = std::max(wrapWidth, w + 1);
            start = end + 1;
        }
    }
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        font_, s.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    if (!rendered) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width * out.height) * 4);
    int x0 = out.width, y0 = out.height, x1 = -1, y1 = -1;
    for (int y = 0; y < out.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        uint8_t* dst = out.rgba.data() + static_cast<size_t>(y * out.width) * 4;
        for (int x = 0; x < out.width; ++x) {
            const uint8_t a = row[x * 4 + 3];
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = a;
            if (a < kInkAlpha) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    SDL_FreeSurface(rgba);
    if (x1 >= 0) out.ink = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return out;
}

} // namespace engine
