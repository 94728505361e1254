#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace engine {

class Object;

// Placement of an object: local position, rotation and scale relative to its parent, with world
// getters and setters. The hierarchy itself (parent, ordered children) is kept by the object.
//
// The world placement is cached: it is computed again only when the local values, the parent or the
// world placement of any ancestor differ from those it was computed from (each cache carries a version
// that its children remember), so the local values stay plain fields that anyone may write.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Object& object() const { return owner_; }

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void setForward(const glm::vec3& direction);

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    void translate(const glm::vec3& delta, bool inWorldSpace = false);
    void rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);
    void lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy shortcuts (the object keeps the hierarchy).
    Transform* parent() const;
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* getChild(int index) const;
    Transform* find(std::string_view path) const;
    Transform* root() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const Transform& other) const;

private:
    // The world matrix and rotation, and what they were computed from.
    struct WorldCache {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f}; // lossy scale
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        const Transform* parent = nullptr;
        uint64_t parentVersion = 0;
        uint64_t version = 0; // 0: never computed
    };
    // The cache, brought up to date first.
    const WorldCache& world() const;

    Object& owner_;
    mutable WorldCache cache_;
};

} // namespace engine
