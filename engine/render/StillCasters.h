#pragma once
#include "engine/render/SceneQueue.h"

#include <cstdint>
#include <vector>

namespace engine {

// Tells the shadow casters that stand still (drawn last frame with the same mesh, placement and winding)
// from those that move, and keeps the set of casters a kept shadow map was drawn from: whether all of
// them are still drawn as they were, and whether a caster is one of them.
class StillCasters {
public:
    // This frame's draws (the shadow casters among them count).
    void update(const std::vector<SceneQueue::MeshDraw>& opaque);
    // Whether a caster of this frame was drawn the same way last frame.
    bool still(const SceneQueue::MeshDraw& d) const;
    // The casters a kept map is drawn from this frame.
    void keep(const std::vector<const SceneQueue::MeshDraw*>& kept);
    // Whether a caster of this frame is one the kept map was drawn from.
    bool kept(const SceneQueue::MeshDraw& d) const;
    // Whether every caster the kept map was drawn from is drawn this frame as it was.
    bool intact() const;

private:
    static uint64_t keyOf(const SceneQueue::MeshDraw& d);

    std::vector<uint64_t> now_, last_, kept_; // sorted
};

} // namespace engine
