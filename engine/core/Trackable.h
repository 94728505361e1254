#pragma once
#include <cstdint>

namespace engine {

// Base of everything a Ref can point at. Each instance takes a slot in a handle table; the slot's
// generation changes when the instance dies, so stale handles test as absent.
class Trackable {
public:
    Trackable();
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable();

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }

    // True while the instance with this index and generation is alive.
    static bool alive(uint32_t index, uint32_t generation);

private:
    uint32_t index_;
    uint32_t generation_;
};

} // namespace engine
