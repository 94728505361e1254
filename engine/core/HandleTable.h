#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The slots of every live object and component of one engine. A slot holds the serial number of the
// instance in it; serials are never reused in a process, so a handle to a dead instance, or to an
// instance of an engine that is gone, never matches again.
class HandleTable {
public:
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    // A slot for a new instance, with its serial.
    uint32_t acquire(uint64_t& serial);
    void release(uint32_t index, uint64_t serial);
    bool alive(uint32_t index, uint64_t serial) const {
        return index < slots_.size() && slots_[index] == serial && serial != 0;
    }
    size_t liveCount() const { return slots_.size() - free_.size(); }

private:
    std::vector<uint64_t> slots_; // 0: free
    std::vector<uint32_t> free_;
};

} // namespace engine
