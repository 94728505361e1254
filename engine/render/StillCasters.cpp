#include "engine/render/StillCasters.h"

#include <algorithm>
#include <cstring>

namespace engine {

uint64_t StillCasters::keyOf(const SceneQueue::MeshDraw& d) {
    // The mesh, the winding and the placement's bits, mixed.
    uint64_t h =
        reinterpret_cast<uintptr_t>(d.mesh) * 0x9e3779b97f4a7c15ull ^ (d.mirrored ? 0x5bd1e995u : 0u);
    uint32_t words[16];
    std::memcpy(words, &d.instance.model[0][0], sizeof words);
    for (uint32_t w : words) {
        h ^= w;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    return h;
}

void StillCasters::update(const std::vector<SceneQueue::MeshDraw>& opaque) {
    last_.swap(now_);
    now_.clear();
    for (const SceneQueue::MeshDraw& d : opaque)
        if (d.castsShadows) now_.push_back(keyOf(d));
    std::sort(now_.begin(), now_.end());
}

bool StillCasters::still(const SceneQueue::MeshDraw& d) const {
    return std::binary_search(last_.begin(), last_.end(), keyOf(d));
}

void StillCasters::keep(const std::vector<const SceneQueue::MeshDraw*>& kept) {
    kept_.clear();
    for (const SceneQueue::MeshDraw* d : kept)
        kept_.push_back(keyOf(*d));
    std::sort(kept_.begin(), kept_.end());
}

bool StillCasters::kept(const SceneQueue::MeshDraw& d) const {
    return std::binary_search(kept_.begin(), kept_.end(), keyOf(d));
}

bool StillCasters::intact() const {
    return std::includes(now_.begin(), now_.end(), kept_.begin(), kept_.end());
}

} // namespace engine
