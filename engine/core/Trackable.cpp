#include "engine/core/Trackable.h"

#include "engine/core/HandleTable.h"
#include "engine/core/Systems.h"

#include <atomic>

namespace engine {

namespace {
// Shared by all engines, so a serial is not repeated between their tables. It starts at 1 because
// 0 marks a free slot.
std::atomic<uint64_t> nextSerial{1};
} // namespace

uint32_t HandleTable::acquire(uint64_t& serial) {
    serial = nextSerial.fetch_add(1, std::memory_order_relaxed);
    uint32_t index;
    if (!free_.empty()) {
        // A freed slot is reused, but under a new serial, so old handles to it do not match.
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(0);
    }
    slots_[index] = serial;
    return index;
}

void HandleTable::release(uint32_t index, uint64_t serial) {
    if (index >= slots_.size() || slots_[index] != serial) return; // another engine's instance
    slots_[index] = 0;
    free_.push_back(index);
}

Trackable::Trackable() : index_(HandleTable::kNoSlot) {
    if (HandleTable* h = Systems::find<HandleTable>()) index_ = h->acquire(serial_);
}

Trackable::~Trackable() {
    if (index_ == HandleTable::kNoSlot) return;
    if (HandleTable* h = Systems::find<HandleTable>()) h->release(index_, serial_);
}

} // namespace engine
