#pragma once
#include "engine/core/Systems.h"
#include "engine/render/RenderLists.h"

#include <algorithm>
#include <vector>

namespace engine {

// The live (enabled, on an active object) instances of a drawn component type, in the order they came
// alive. Components add themselves in onEnable and leave in onDisable, so drawing a frame walks only
// these lists instead of the whole scene. The lists belong to the current engine.
template <class T> class LiveSet {
public:
    static const std::vector<T*>& items() { return list(); }
    static void add(T* item) { list().push_back(item); }
    static void remove(T* item) {
        auto& l = list();
        auto it = std::find(l.begin(), l.end(), item);
        if (it != l.end()) l.erase(it);
    }

private:
    static std::vector<T*>& list() { return Systems::get<RenderLists>().template of<T>(); }
};

} // namespace engine
