#include "engine/core/Systems.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

std::atomic<Systems*> Systems::current_{nullptr};

Systems* Systems::makeCurrent() {
    return current_.exchange(this, std::memory_order_acq_rel);
}

void Systems::restore(Systems* previous) {
    Systems* self = this;
    current_.compare_exchange_strong(self, previous, std::memory_order_acq_rel);
}

size_t Systems::nextSlot() {
    static std::atomic<size_t> next{0};
    const size_t index = next.fetch_add(1, std::memory_order_relaxed);
    if (index >= kSlots) {
        std::fputs("engine: more kinds of system than Systems::kSlots holds\n", stderr);
        std::abort();
    }
    return index;
}

void Systems::missing() {
    std::fputs(current_.load(std::memory_order_acquire)
                   ? "engine: a system was used before the engine made it or after it destroyed it\n"
                   : "engine: no engine is running (construct an engine::Engine first)\n",
               stderr);
    std::abort();
}

} // namespace engine
