#include "engine/core/Trackable.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    uint32_t generation = 0;
    bool used = false;
};
std::vector<Slot>& slots() {
    static std::vector<Slot> table;
    return table;
}
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> list;
    return list;
}
} // namespace

Trackable::Trackable() {
    auto& table = slots();
    auto& free = freeSlots();
    if (!free.empty()) {
        index_ = free.back();
        free.pop_back();
    } else {
        index_ = static_cast<uint32_t>(table.size());
        table.push_back({});
    }
    table[index_].used = true;
    generation_ = ++table[index_].generation;
}

Trackable::~Trackable() {
    auto& table = slots();
    table[index_].used = false;
    ++table[index_].generation;
    freeSlots().push_back(index_);
}

bool Trackable::alive(uint32_t index, uint32_t generation) {
    auto& table = slots();
    return index < table.size() && table[index].used && table[index].generation == generation;
}

} // namespace engine
