#pragma once
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// What changed on screen since the last frame: every draw of a frame leaves a fingerprint of what it
// shows and the rectangle of pixels it may touch, and the rectangle around every draw that is new,
// gone or different (or moved among the others) is what needs drawing again. Frames whose view, lights
// or size differ need all of it.
//
// Shadows: when the sun's map changes, only the casters that changed (where they were and where they
// are) darken anything differently, and only within the prism the sunlight passes through them; the
// receivers' parts within that prism are drawn again.
class FrameDamage {
public:
    // Pixels x0, y0 (from the bottom-left corner) to x1, y1, exclusive.
    using Rect = glm::ivec4;
    static constexpr Rect kNone{0, 0, 0, 0};

    // A fingerprint, built from the bytes of what a draw shows.
    struct Print {
        uint64_t value = 1469598103934665603ull;
        Print& add(const void* data, size_t size);
        template <class T> Print& add(const T& v) { return add(&v, sizeof v); }
    };

    // Starts a frame of this many pixels, seen through `viewProjection`.
    void begin(glm::ivec2 frame, const glm::mat4& viewProjection);
    // What all of the frame depends on (view, lights, clear colour, quality): a change redraws all.
    void addWhole(const Print& print) { whole_.add(print.value); }
    // A 3D draw within a bounding sphere; the order of these does not matter (they are depth tested).
    void addMesh(const Print& print, const glm::vec3& centre, float radius);
    // A draw whose place among the others matters (blended things, the overlay), and its pixels.
    void addOrdered(const Print& print, const Rect& pixels);
    // The same for blended 3D things given by their world-space points.
    void addOrderedPoints(const Print& print, const glm::vec3* points, size_t count);
    // A shadow caster within the sun's view, and a receiver of shadows in view (its world box, as a model
    // matrix of the unit box from -0.5 to 0.5 on each axis).
    void addCaster(const Print& print, const glm::vec3& centre, float radius);
    void addReceiver(const glm::mat4& box) { receivers_.push_back(box); }
    void setLight(const glm::mat4& light) { light_ = light; }

    // Compares the frame with the last one: the rectangle to draw again (kNone for nothing, the whole
    // frame when it cannot tell). The frame becomes the last one.
    Rect finish();
    // The next finish() gives the whole frame (nothing drawn is kept, or it was drawn otherwise).
    void forget() { known_ = false; }

    // Meshes and textures tell of a change of their contents (or of an id or address they give up,
    // which another may take): what was drawn from them is not known any more.
    static void resourcesChanged() { ++resourceRevision_; }
    static uint64_t resourceRevision() { return resourceRevision_; }

    static Rect join(const Rect& a, const Rect& b);
    static bool empty(const Rect& r) { return r.z <= r.x || r.w <= r.y; }
    static long area(const Rect& r) { return empty(r) ? 0 : static_cast<long>(r.z - r.x) * (r.w - r.y); }

private:
    struct Item {
        uint64_t print;
        Rect pixels;
    };
    struct Sphere {
        uint64_t print;
        glm::vec3 centre;
        float radius;
    };
    struct Frame {
        glm::ivec2 size{0};
        glm::mat4 viewProjection{1.0f}, light{1.0f};
        uint64_t whole = 0;
        std::vector<Item> meshes, ordered;
        std::vector<Sphere> casters;
    };

    Rect full() const { return {0, 0, now_.size.x, now_.size.y}; }
    Rect project(const glm::vec3* points, size_t count) const;
    Rect sphereRect(const glm::vec3& centre, float radius) const;
    // The pixels of the receivers within the sunlight's prism through the given spheres.
    Rect shadowed(const std::vector<const Sphere*>& changed) const;

    Frame now_, last_;
    Print whole_;
    std::vector<glm::mat4> receivers_;
    glm::mat4 light_{1.0f};
    bool known_ = false;
    static inline uint64_t resourceRevision_ = 0;
};

} // namespace engine
