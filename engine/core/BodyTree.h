#pragma once
#include "engine/core/Object.h"
#include "engine/core/TransformChangeList.h"

#include <vector>

namespace engine::body_tree {

// How colliders find their bodies in the hierarchy, the same in 3D and 2D: a collider belongs to the
// nearest live body (component B) on its object or above it, and a body that comes takes over the
// colliders below it that no nearer body holds.

// The nearest body on the object or above it that is switched on, or null.
template <class B> B* nearestBody(Object& o) {
    for (Object* cur = &o; cur; cur = cur->parent())
        for (auto& comp : cur->components())
            if (auto* b = dynamic_cast<B*>(comp.get()); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

// The colliders (component C) on the object and below it, on active objects, that `wanted` accepts,
// leaving out what lies below another body.
template <class C, class B, class Wanted> std::vector<C*> collidersUnder(Object& o, Wanted&& wanted) {
    std::vector<C*> found;
    std::vector<Object*> stack{&o};
    while (!stack.empty()) {
        Object* cur = stack.back();
        stack.pop_back();
        for (auto& comp : cur->components())
            if (auto* c = dynamic_cast<C*>(comp.get()); c && wanted(*c)) found.push_back(c);
        for (size_t i = cur->childCount(); i-- > 0;) {
            Object* ch = cur->child(i);
            if (ch->activeInHierarchy() && !ch->template getComponent<B>()) stack.push_back(ch);
        }
    }
    return found;
}

// The colliders (component C) that `wanted` accepts on the objects whose transforms changed since the
// list was last taken (or an ancestor's did): `each(collider)` for each.
template <class C, class Wanted, class Each>
void forEachMoved(TransformChangeList& list, std::vector<Transform*>& scratch, Wanted&& wanted, Each&& each) {
    list.take(scratch);
    for (Transform* t : scratch)
        for (const auto& comp : t->object().components())
            if (auto* c = dynamic_cast<C*>(comp.get()); c && wanted(*c)) each(*c);
}

// A list that knows each member's place (its `slot` field), so that one leaves it at once: the last
// takes its place.
template <class T> void addToSlots(std::vector<T*>& list, T& item, int& slot) {
    slot = static_cast<int>(list.size());
    list.push_back(&item);
}
template <class T, class SlotOf> void removeFromSlots(std::vector<T*>& list, int& slot, SlotOf&& slotOf) {
    const size_t at = static_cast<size_t>(slot);
    list[at] = list.back();
    slotOf(*list[at]) = static_cast<int>(at);
    list.pop_back();
    slot = -1;
}

} // namespace engine::body_tree
