#pragma once
#include "engine/core/HandleTable.h"
#include "engine/core/Systems.h"

#include <cstdint>

namespace engine {

// Base of everything a Ref can point at. Each instance takes a slot in the current engine's handle
// table with a serial number of its own; once the instance dies its handle never matches again.
// An instance made while no engine runs has no slot: references to it test absent.
class Trackable {
public:
    Trackable();
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable();

    uint32_t handleIndex() const { return index_; }
    uint64_t handleSerial() const { return serial_; }

    // True while the instance with this index and serial is alive in the current engine. (Inline:
    // every reference is tested through it, many times a frame.)
    static bool alive(uint32_t index, uint64_t serial) {
        const HandleTable* h = Systems::find<HandleTable>();
        return h && h->alive(index, serial);
    }

private:
    uint32_t index_;
    uint64_t serial_ = 0;
};

} // namespace engine
