#pragma once
#include "engine/core/Trackable.h"

#include <type_traits>

namespace engine {

// A reference to an object or component that may outlive its target: once the target is destroyed
// (or its scene unloaded) the reference tests as absent. Test it before use: `if (ref) ref->...`.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        ptr_ = target;
        if (target) {
            const Trackable* t = target;
            index_ = t->handleIndex();
            serial_ = t->handleSerial();
        }
    }

    T* get() const { return ptr_ && Trackable::alive(index_, serial_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    template <class U> bool operator==(const Ref<U>& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    // Casts to another type of the same hierarchy; absent when the target is not of that type.
    template <class U> Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

private:
    T* ptr_ = nullptr;
    uint32_t index_ = 0;
    uint64_t serial_ = 0;
};

} // namespace engine
