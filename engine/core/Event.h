#pragma once
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

// A static event: callbacks added and removed by identity (the same target and the same member
// function), run synchronously in subscription order. Raising an event with no subscriber does
// nothing. A callback removed while the event runs is not called afterwards in that run.
template <class... Args> class Event {
public:
    // Member function of a target object: identity is (target, function).
    template <class C> void add(C* target, void (C::*fn)(Args...)) {
        Key key = keyOf(target, fn);
        entries_.push_back({key, [target, fn](Args... a) { (target->*fn)(a...); }, true});
    }
    template <class C> void remove(C* target, void (C::*fn)(Args...)) { removeKey(keyOf(target, fn)); }

    // Free function: identity is the function.
    void add(void (*fn)(Args...)) { entries_.push_back({keyOf(fn), fn, true}); }
    void remove(void (*fn)(Args...)) { removeKey(keyOf(fn)); }

    // Any callable with an explicit identity token (for lambdas).
    void add(const void* token, std::function<void(Args...)> fn) {
        entries_.push_back({keyOfToken(token), std::move(fn), true});
    }
    void remove(const void* token) { removeKey(keyOfToken(token)); }

    void raise(Args... args) {
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n && i < entries_.size(); ++i)
            if (entries_[i].live) {
                auto fn = entries_[i].fn; // a callback may add subscriptions and move the list
                fn(args...);
            }
        if (--depth_ == 0) compact();
    }

    size_t count() const {
        return static_cast<size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e.live; }));
    }
    void clear() {
        for (auto& e : entries_)
            e.live = false;
        if (depth_ == 0) compact();
    }

private:
    struct Key {
        const void* target = nullptr;
        unsigned char fn[2 * sizeof(void*)] = {};
        bool operator==(const Key& o) const {
            return target == o.target && std::memcmp(fn, o.fn, sizeof fn) == 0;
        }
    };
    struct Entry {
        Key key;
        std::function<void(Args...)> fn;
        bool live;
    };

    template <class C, class F> static Key keyOf(C* target, F fn) {
        static_assert(sizeof(F) <= sizeof(Key::fn));
        Key k;
        k.target = target;
        std::memcpy(k.fn, &fn, sizeof fn);
        return k;
    }
    static Key keyOf(void (*fn)(Args...)) {
        Key k;
        std::memcpy(k.fn, &fn, sizeof fn);
        return k;
    }
    static Key keyOfToken(const void* token) {
        Key k;
        k.target = token;
        k.fn[0] = 1;
        return k;
    }
    // Removes the most recent live subscription with this identity.
    void removeKey(const Key& key) {
        for (size_t i = entries_.size(); i-- > 0;)
            if (entries_[i].live && entries_[i].key == key) {
                entries_[i].live = false;
                break;
            }
        if (depth_ == 0) compact();
    }
    void compact() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return !e.live; }),
                       entries_.end());
    }

    std::vector<Entry> entries_;
    int depth_ = 0;
};

} // namespace engine
