#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// The live (enabled, on an active object) instances of a drawn component type, in the order they came
// alive. Components add themselves in onEnable and leave in onDisable, so drawing a frame walks only
// these lists instead of the whole scene.
template <class T> class LiveSet {
public:
    static const std::vector<T*>& items() { return items_; }
    static void add(T* item) { items_.push_back(item); }
    static void remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
    }

private:
    static inline std::vector<T*> items_;
};

} // namespace engine
