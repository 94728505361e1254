#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

// Pixels around what a draw covers, for rounding in the rasteriser and filtering.
constexpr int kMargin = 2;

// The items of `a` that `b` does not hold (as many times), by their fingerprints, both sorted by them.
template <class T, class Each> void unmatched(const std::vector<T>& a, const std::vector<T>& b, Each&& each) {
    size_t j = 0;
    for (const T& x : a) {
        while (j < b.size() && b[j].print < x.print)
            ++j;
        if (j < b.size() && b[j].print == x.print)
            ++j;
        else
            each(x);
    }
}

template <class T> std::vector<T> sortedByPrint(const std::vector<T>& v) {
    std::vector<T> s = v;
    std::sort(s.begin(), s.end(), [](const T& a, const T& b) { return a.print < b.print; });
    return s;
}

// Clips a convex polygon to the side of a plane where dot(plane.xyz, p) + plane.w >= 0.
void clip(std::vector<glm::vec3>& polygon, const glm::vec4& plane, std::vector<glm::vec3>& scratch) {
    scratch.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec3& a = polygon[i];
        const glm::vec3& b = polygon[(i + 1) % polygon.size()];
        const float da = glm::dot(glm::vec3(plane), a) + plane.w,
                    db = glm::dot(glm::vec3(plane), b) + plane.w;
        if (da >= 0.0f) scratch.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) scratch.push_back(glm::mix(a, b, da / (da - db)));
    }
    polygon.swap(scratch);
}

} // namespace

FrameDamage::Print& FrameDamage::Print::add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        value ^= bytes[i];
        value *= 1099511628211ull;
    }
    return *this;
}

void FrameDamage::begin(glm::ivec2 frame, const glm::mat4& viewProjection) {
    now_ = Frame{};
    now_.size = frame;
    now_.viewProjection = viewProjection;
    whole_ = Print{};
    receivers_.clear();
    light_ = glm::mat4(1.0f);
}

FrameDamage::Rect FrameDamage::join(const Rect& a, const Rect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

FrameDamage::Rect FrameDamage::project(const glm::vec3* points, size_t count) const {
    glm::vec2 low(1e30f), high(-1e30f);
    for (size_t i = 0; i < count; ++i) {
        const glm::vec4 clipped = now_.viewProjection * glm::vec4(points[i], 1.0f);
        if (!(clipped.w > 1e-4f)) return full(); // at or behind the camera: anywhere on screen
        const glm::vec2 p = (glm::vec2(clipped) / clipped.w * 0.5f + 0.5f) * glm::vec2(now_.size);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    if (low.x > high.x) return kNone;
    const Rect r{static_cast<int>(std::floor(low.x)) - kMargin, static_cast<int>(std::floor(low.y)) - kMargin,
                 static_cast<int>(std::ceil(high.x)) + kMargin,
                 static_cast<int>(std::ceil(high.y)) + kMargin};
    const Rect clamped{std::max(r.x, 0), std::max(r.y, 0), std::min(r.z, now_.size.x),
                       std::min(r.w, now_.size.y)};
    return empty(clamped) ? kNone : clamped;
}

FrameDamage::Rect FrameDamage::sphereRect(const glm::vec3& centre, float radius) const {
    glm::vec3 corners[8];
    for (int k = 0; k < 8; ++k)
        corners[k] = centre + radius * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
    return project(corners, 8);
}

void FrameDamage::addMesh(const Print& print, const glm::vec3& centre, float radius) {
    now_.meshes.push_back({print.value, sphereRect(centre, radius)});
}

void FrameDamage::addOrdered(const Print& print, const Rect& pixels) {
    now_.ordered.push_back({print.value, pixels});
}

void FrameDamage::addOrderedPoints(const Print& print, const glm::vec3* points, size_t count) {
    now_.ordered.push_back({print.value, project(points, count)});
}

void FrameDamage::addCaster(const Print& print, const glm::vec3& centre, float radius) {
    now_.casters.push_back({print.value, centre, radius});
}

FrameDamage::Rect FrameDamage::shadowed(const std::vector<const Sphere*>& changed) const {
    if (changed.empty()) return kNone;
    // The prism in the sun's view (x and y of its clip space) through the spheres.
    const glm::mat4& l = now_.light;
    const glm::vec4 rowX(l[0][0], l[1][0], l[2][0], l[3][0]), rowY(l[0][1], l[1][1], l[2][1], l[3][1]);
    const float scaleX = glm::length(glm::vec3(rowX)), scaleY = glm::length(glm::vec3(rowY));
    glm::vec2 low(1e30f), high(-1e30f);
    for (const Sphere* s : changed) {
        const glm::vec2 c(glm::dot(glm::vec3(rowX), s->centre) + rowX.w,
                          glm::dot(glm::vec3(rowY), s->centre) + rowY.w);
        const glm::vec2 r(s->radius * scaleX, s->radius * scaleY);
        low = glm::min(low, c - r);
        high = glm::max(high, c + r);
    }
    const glm::vec4 planes[4] = {rowX - glm::vec4(0, 0, 0, low.x), glm::vec4(0, 0, 0, high.x) - rowX,
                                 rowY - glm::vec4(0, 0, 0, low.y), glm::vec4(0, 0, 0, high.y) - rowY};
    // Each receiver's box faces, cut to the prism.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    Rect damage = kNone;
    std::vector<glm::vec3> polygon, scratch, inside;
    for (const glm::mat4& box : receivers_) {
        glm::vec3 corners[8];
        for (int k = 0; k < 8; ++k)
            corners[k] = glm::vec3(
                box * glm::vec4(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f, 1.0f));
        inside.clear();
        for (const auto& face : kFaces) {
            polygon.assign({corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]});
            for (const glm::vec4& plane : planes)
                if (!polygon.empty()) clip(polygon, plane, scratch);
            inside.insert(inside.end(), polygon.begin(), polygon.end());
        }
        if (!inside.empty()) damage = join(damage, project(inside.data(), inside.size()));
    }
    return damage;
}

FrameDamage::Rect FrameDamage::finish() {
    now_.whole = whole_.value;
    now_.light = light_;
    Rect damage = kNone;
    const bool comparable = known_ && now_.size == last_.size && now_.whole == last_.whole &&
                            now_.viewProjection == last_.viewProjection && now_.light == last_.light;
    if (!comparable) {
        damage = full();
    } else {
        auto add = [&](const Item& item) { damage = join(damage, item.pixels); };
        const std::vector<Item> meshesNow = sortedByPrint(now_.meshes),
                                meshesLast = sortedByPrint(last_.meshes);
        unmatched(meshesNow, meshesLast, add);
        unmatched(meshesLast, meshesNow, add);
        const std::vector<Item> orderedNow = sortedByPrint(now_.ordered),
                                orderedLast = sortedByPrint(last_.ordered);
        unmatched(orderedNow, orderedLast, add);
        unmatched(orderedLast, orderedNow, add);
        // The draws in both frames must come in the same order, or what covers what may differ.
        std::unordered_map<uint64_t, int> common;
        {
            size_t j = 0;
            for (const Item& x : orderedNow) {
                while (j < orderedLast.size() && orderedLast[j].print < x.print)
                    ++j;
                if (j < orderedLast.size() && orderedLast[j].print == x.print) {
                    ++common[x.print];
                    ++j;
                }
            }
        }
        auto keptOrder = [&](const std::vector<Item>& items) {
            std::unordered_map<uint64_t, int> left = common;
            std::vector<uint64_t> order;
            for (const Item& item : items)
                if (auto it = left.find(item.print); it != left.end() && it->second > 0) {
                    --it->second;
                    order.push_back(item.print);
                }
            return order;
        };
        if (keptOrder(now_.ordered) != keptOrder(last_.ordered)) damage = full();
        std::vector<const Sphere*> changed;
        const std::vector<Sphere> castersNow = sortedByPrint(now_.casters),
                                  castersLast = sortedByPrint(last_.casters);
        unmatched(castersNow, castersLast, [&](const Sphere& s) { changed.push_back(&s); });
        unmatched(castersLast, castersNow, [&](const Sphere& s) { changed.push_back(&s); });
        damage = join(damage, shadowed(changed));
    }
    last_ = std::move(now_);
    now_ = Frame{};
    known_ = true;
    return damage;
}

} // namespace engine
