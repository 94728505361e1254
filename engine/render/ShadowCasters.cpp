#include "engine/render/ShadowCasters.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// What lies this little below a floor's top (resting on it, give or take rounding) is on it: a shadow
// it might get from the floor is under a hundredth of a unit wide.
constexpr float kResting = 0.01f;
// The face must turn toward the sun at least this much (a sun along the face gives no side).
constexpr float kFacing = 0.05f;
} // namespace

ShadowCasters::Box ShadowCasters::worldBox(const SceneQueue::MeshDraw& d) {
    const glm::mat4& m = d.instance.model;
    const glm::vec3 localCentre = (d.mesh->boundsMin() + d.mesh->boundsMax()) * 0.5f;
    const glm::vec3 localHalf = (d.mesh->boundsMax() - d.mesh->boundsMin()) * 0.5f;
    Box b{glm::vec3(m * glm::vec4(localCentre, 1.0f)), glm::vec3(0.0f)};
    for (int axis = 0; axis < 3; ++axis)
        b.half += glm::abs(glm::vec3(m[axis])) * localHalf[axis];
    return b;
}

bool ShadowCasters::lightMisses(const glm::vec3& normal, float plane, const glm::vec3& toSun,
                                const glm::mat4& toLocal, const glm::vec3& lo, const glm::vec3& hi,
                                const glm::vec3& slack) const {
    // Sunlight reaches the part on its way from the plane: the part and where its points' rays toward
    // the sun leave the plane span all it passes through. When all of that lies beyond one face of the
    // caster's box, the caster darkens none of it.
    const float rise = glm::dot(normal, toSun);
    if (!(rise > 0.0f)) return false;
    glm::bvec3 allLow(true), allHigh(true);
    auto take = [&](const glm::vec3& world) {
        const glm::vec3 local(toLocal * glm::vec4(world, 1.0f));
        allLow = glm::bvec3(allLow.x && local.x < lo.x - slack.x, allLow.y && local.y < lo.y - slack.y,
                            allLow.z && local.z < lo.z - slack.z);
        allHigh = glm::bvec3(allHigh.x && local.x > hi.x + slack.x, allHigh.y && local.y > hi.y + slack.y,
                             allHigh.z && local.z > hi.z + slack.z);
    };
    for (const glm::vec3& p : below_) {
        take(p);
        take(p + toSun * ((plane - glm::dot(normal, p)) / rise));
    }
    return glm::any(allLow) || glm::any(allHigh);
}

void ShadowCasters::partBelow(const Box& b, const glm::vec3& normal, float plane,
                              std::vector<glm::vec3>& out) {
    out.clear();
    glm::vec3 corners[8];
    for (int k = 0; k < 8; ++k)
        corners[k] = b.centre + glm::vec3(k & 1 ? b.half.x : -b.half.x, k & 2 ? b.half.y : -b.half.y,
                                          k & 4 ? b.half.z : -b.half.z);
    auto side = [&](const glm::vec3& p) { return glm::dot(normal, p) - plane; };
    for (const glm::vec3& c : corners)
        if (side(c) <= 0.0f) out.push_back(c);
    // The edges join corners that differ in one bit.
    for (int k = 0; k < 8; ++k)
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (k & bit) continue;
            const float s0 = side(corners[k]), s1 = side(corners[k | bit]);
            if ((s0 < 0.0f) != (s1 < 0.0f))
                out.push_back(glm::mix(corners[k], corners[k | bit], s0 / (s0 - s1)));
        }
}

bool ShadowCasters::darkensNothing(const SceneQueue::MeshDraw& caster, const glm::vec3& toSun) {
    // The faces of the caster's box that turn toward the sun: sunlight that passed one of their planes
    // on its outer side never meets the caster after it.
    const glm::mat4& m = caster.instance.model;
    const glm::vec3 localMin = caster.mesh->boundsMin(), localMax = caster.mesh->boundsMax();
    const glm::vec3 localCentre = (localMin + localMax) * 0.5f, localHalf = (localMax - localMin) * 0.5f;
    const glm::vec3 centre(m * glm::vec4(localCentre, 1.0f));
    struct Face {
        glm::vec3 normal;
        float plane;
        bool flat;
    };
    Face faces[3];
    int count = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 a(m[axis]);
        const float length = glm::length(a);
        if (!(length > 0.0f)) continue;
        const float f = glm::dot(a, toSun) / length;
        if (std::abs(f) < kFacing) continue;
        const glm::vec3 n = (f > 0.0f ? a : -a) / length;
        faces[count++] = {n, glm::dot(n, centre) + localHalf[axis] * length, localHalf[axis] <= 0.0f};
    }
    // Boxes are solid; a flat shape (a plane) hides from a camera above it what lies under it.
    const bool solid = caster.mesh == box_;
    const glm::mat4 toLocal = glm::inverse(m);
    // kResting in the box's own units, axis by axis.
    glm::vec3 slack;
    for (int axis = 0; axis < 3; ++axis) {
        const float length = glm::length(glm::vec3(m[axis]));
        slack[axis] = length > 0.0f ? kResting / length : 0.0f;
    }
    auto inside = [&](const glm::vec3& world) {
        const glm::vec3 local(toLocal * glm::vec4(world, 1.0f));
        return !glm::any(glm::lessThan(local, localMin - slack)) &&
               !glm::any(glm::greaterThan(local, localMax + slack));
    };
    // Whether the receiver's part on the inner side of the face cannot be seen: there is none, or it lies
    // within a solid box, or the face covers it from the camera's view (a box or a flat shape seen from
    // the sun's side). Each of those is a convex place: the part's corners tell.
    auto hidden = [&](const Box& b, const Face& face) {
        const glm::vec3& n = face.normal;
        if (glm::dot(n, b.centre) - glm::dot(glm::abs(n), b.half) >= face.plane - kResting) return true;
        const bool seenFromAbove = glm::dot(n, camera_) > face.plane;
        partBelow(b, n, face.plane, below_);
        if (lightMisses(n, face.plane, toSun, toLocal, localMin, localMax, slack)) return true;
        if (!solid && !(face.flat && seenFromAbove)) return false;
        bool within = solid, covered = seenFromAbove && (solid || face.flat);
        for (const glm::vec3& p : below_) {
            within = within && inside(p);
            if (covered) { // where the camera's view of it crosses the face's plane
                const float toPlane = glm::dot(n, camera_) - face.plane, toPoint = glm::dot(n, camera_ - p);
                covered = toPoint > 0.0f && inside(camera_ + (p - camera_) * (toPlane / toPoint));
            }
            if (!within && !covered) return false;
        }
        return true;
    };
    for (size_t i = 0; i < receivers_.size(); ++i) {
        if (receivers_[i] == &caster) continue;
        bool safe = false;
        for (int f = 0; f < count && !safe; ++f)
            safe = hidden(receiverBoxes_[i], faces[f]);
        if (!safe) return false;
    }
    return count > 0;
}

void ShadowCasters::choose(const std::vector<SceneQueue::MeshDraw>& opaque,
                           const std::vector<const SceneQueue::MeshDraw*>& receivers,
                           const MeshBatcher::Planes& sunView, const glm::vec3& toSun,
                           const glm::vec3& camera, std::vector<const SceneQueue::MeshDraw*>& casters,
                           std::vector<glm::vec4>& bounds) {
    casters.clear();
    bounds.clear();
    leftOut_ = 0;
    camera_ = camera;
    receivers_ = receivers;
    receiverBoxes_.clear();
    for (const SceneQueue::MeshDraw* r : receivers)
        receiverBoxes_.push_back(worldBox(*r));
    for (const SceneQueue::MeshDraw& d : opaque) {
        if (!d.castsShadows || !MeshBatcher::sphereVisible(sunView, d.centre, d.radius)) continue;
        if (d.radius >= kMinRadius && std::find(convex_.begin(), convex_.end(), d.mesh) != convex_.end() &&
            darkensNothing(d, toSun)) {
            ++leftOut_;
            continue;
        }
        casters.push_back(&d);
        bounds.emplace_back(d.centre, d.radius);
    }
}

} // namespace engine
