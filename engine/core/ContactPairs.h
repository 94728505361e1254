#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace engine {

// The pairs of colliders (C: Collider, Collider2D) that touched at the last step, the same in 3D and
// 2D: each pair is kept in the order of its colliders' creation and by the times they were switched on,
// so that a pair of this step is told from a new one, and the pairs are compared in that order, which
// is the order their reports go out in. `Extra` is what a pair carries of its contact.
template <class C, class Extra> class ContactPairs {
public:
    struct Pair {
        uint64_t a = 0, b = 0; // the colliders' serials, a < b: the order of their creation
        uint64_t enableA = 0, enableB = 0;
        bool trigger = false;
        Ref<C> ca, cb;
        Extra extra{};
        bool swapped = false; // ca is the pair's second collider as it was made

        auto key() const { return std::tie(a, b, trigger, enableA, enableB); }
        bool operator<(const Pair& o) const { return key() < o.key(); }
        bool operator==(const Pair& o) const { return key() == o.key(); }
    };

    // The pair of two colliders, the earlier made first. `enableId` reads a collider's switch-on count.
    template <class EnableId> static Pair make(C& c0, C& c1, bool trigger, EnableId&& enableId) {
        Pair p;
        p.trigger = trigger;
        p.swapped = c1.handleSerial() < c0.handleSerial();
        C& a = p.swapped ? c1 : c0;
        C& b = p.swapped ? c0 : c1;
        p.a = a.handleSerial();
        p.b = b.handleSerial();
        p.enableA = enableId(a);
        p.enableB = enableId(b);
        p.ca.reset(&a);
        p.cb.reset(&b);
        return p;
    }

    // This step's pairs against the last step's, in key order: `began` for a new pair, `stayed` for one
    // that goes on, `ended` for one that is gone. `now` becomes the last step's pairs.
    template <class Began, class Stayed, class Ended>
    void update(std::vector<Pair>& now, Began&& began, Stayed&& stayed, Ended&& ended) {
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
        size_t i = 0, j = 0;
        while (i < touching_.size() || j < now.size()) {
            if (i < touching_.size() && j < now.size() && touching_[i] == now[j]) {
                stayed(now[j]);
                ++i;
                ++j;
            } else if (j == now.size() || (i < touching_.size() && touching_[i] < now[j])) {
                ended(touching_[i++]);
            } else {
                began(now[j++]);
            }
        }
        touching_ = std::move(now);
    }

    bool empty() const { return touching_.empty(); }
    std::vector<Pair>& touching() { return touching_; }

private:
    std::vector<Pair> touching_;
};

// Hands a contact report to the behaviours that listen for contacts on the collider's object and, when
// the collider moves with a body on another object, on the body's object: `call(behaviour, other)` for
// each, as long as both colliders are live (an earlier handler may destroy either).
template <class C, class Call>
void tellContactListeners(const Ref<C>& self, const Ref<C>& other, Call&& call) {
    C* s = self.get();
    if (!s || !other) return;
    Ref<Object> targets[2] = {Ref<Object>(&s->object()), {}};
    if (auto* b = s->attachedRigidbody(); b && &b->object() != &s->object()) targets[1].reset(&b->object());
    for (const Ref<Object>& target : targets)
        for (size_t i = 0;; ++i) {
            Object* o = target.get();
            C* oc = other.get();
            if (!o || !oc || i >= o->components().size()) break;
            Component* c = o->components()[i].get();
            if (!(c->entryMask() & Behaviour::kContacts) || !c->isActiveAndEnabled()) continue;
            if (auto* behaviour = dynamic_cast<Behaviour*>(c)) call(*behaviour, *oc);
        }
}

} // namespace engine
