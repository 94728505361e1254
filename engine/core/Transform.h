#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class TransformChangeList;

// Placement of an object: local position, rotation and scale relative to its parent, with world
// getters and setters. The hierarchy itself (parent, ordered children) is kept by the object.
//
// The world placement is cached and computed again only after a change: setting a local value (or a
// new parent) marks this transform and everything below it as changed, once, and tells the watchers
// (TransformChangeList) of each transform so marked. A placement that neither it nor an ancestor
// changed costs nothing to read and nothing to the watchers.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& position);
    void setLocalRotation(const glm::quat& rotation);
    void setLocalScale(const glm::vec3& scale);
    void setLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 position() const { return world().position; }
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const { return world().rotation; }
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const { return world().scale; }

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void setForward(const glm::vec3& direction);

    glm::mat4 localMatrix() const;
    const glm::mat4& localToWorldMatrix() const { return world().matrix; }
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

    // For the object: it has a new parent, so this placement and all below it are computed afresh.
    void parentChanged() { changed(); }
    // For the object: something its watchers look at besides the placement (its layer) changed.
    void touched();

private:
    friend class TransformChangeList;

    // The world placement, computed from the parent's and the local values.
    struct World {
        glm::mat4 matrix{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f}; // lossy scale
    };
    // A watcher of this transform: how many watches it holds, whether this is on its list now.
    struct Watch {
        TransformChangeList* list;
        unsigned count;
        bool listed;
    };

    const World& world() const {
        if (stale_) recompute();
        return world_;
    }
    void recompute() const;
    // This placement and every one below it are stale; their watchers hear of it.
    void changed();

    Object& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable World world_;
    mutable bool stale_ = true;
    std::vector<Watch> watches_;
};

} // namespace engine
