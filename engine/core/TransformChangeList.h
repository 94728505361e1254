#pragma once
#include <vector>

namespace engine {

class Transform;

// The transforms that one watcher (the physics, say) looks after and that changed since it last took
// them. A watched transform joins the list, once, when it or any of its ancestors moves (a local
// value set, a new parent) or its object's layer changes, so the watcher pays only for what moved.
class TransformChangeList {
public:
    TransformChangeList() = default;
    ~TransformChangeList();
    TransformChangeList(const TransformChangeList&) = delete;
    TransformChangeList& operator=(const TransformChangeList&) = delete;

    // Starts or ends looking after a transform; watches count, so two colliders on one object may each
    // watch it. A transform leaves the list when its last watch ends.
    void watch(Transform& t);
    void unwatch(Transform& t);

    // The changed transforms, in the order they changed, and an empty list.
    void take(std::vector<Transform*>& out);
    bool empty() const { return changed_.empty(); }

private:
    friend class Transform;
    void add(Transform& t) { changed_.push_back(&t); }
    void remove(Transform& t);

    std::vector<Transform*> changed_;
};

} // namespace engine
