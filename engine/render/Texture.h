#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// An RGBA picture on the graphics card. Texture coordinate (0, 0) is the picture's bottom-left corner.
// Pictures are made here procedurally (solid, rounded rectangle, circle, icons) or read from image files.
class Texture {
public:
    enum class Icon { Coin, Gem, Lock, Star, Arrow, Speaker, Gear, Play };

    // `rgba` holds width * height * 4 bytes, top row first. `repeat` tiles the picture outside 0..1
    // (for scrolled texture offsets); `mipmaps` smooths it when drawn small.
    Texture(int width, int height, const uint8_t* rgba, bool repeat = false, bool mipmaps = false);
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // How many texels in from every edge the picture is fully opaque, so that whatever is drawn with that
    // part at full colour alpha hides what lies beneath: 0 when it is opaque throughout, -1 when it has
    // no opaque middle (or when mipmaps would blur one).
    int opaqueBorder() const { return opaqueBorder_; }
    // The same for opaque white: beyond this border, drawing the picture tinted is drawing the tint.
    int whiteBorder() const { return whiteBorder_; }

    // Reads a PNG or JPEG file, repeating, with mipmaps. Throws std::runtime_error naming the file.
    static Texture load(const std::string& path);
    // A 1 x 1 picture of one colour.
    static Texture solid(const glm::vec4& colour);
    // A smooth-edged rounded rectangle filling the picture; radius in pixels.
    static Texture roundedRect(int width, int height, float radius,
                               const glm::vec4& colour = glm::vec4(1.0f));
    // A disc filling the picture. softness 0 gives a crisp edge, 1 fades from the centre out (particles).
    static Texture circle(int diameter, float softness = 0.0f, const glm::vec4& colour = glm::vec4(1.0f));
    // A square icon. Coin, gem, lock and star have their own colours; the others are white (tint them).
    static Texture icon(Icon icon, int size = 128);
    // The icon's pixels (size * size * 4 bytes, top row first).
    static std::vector<uint8_t> iconPixels(Icon icon, int size);

private:
    unsigned id_ = 0;
    int width_ = 0;
    int height_ = 0;
    int opaqueBorder_ = -1;
    int whiteBorder_ = -1;
};

} // namespace engine
