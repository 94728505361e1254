#pragma once
#include "engine/core/EngineLocals.h"
#include "engine/core/Systems.h"

#include <utility>

namespace engine {

// A class static of the game whose value belongs to the running engine: every engine starts from the
// initial value, so nothing one engine set outlives it (a test's fresh engine starts afresh). Reading
// and writing reach the current engine's copy, made on first use; a program error when no engine runs.
//
//   static inline engine::EngineLocal<float> counter{40.0f};
//   counter -= dt;
//   if (counter <= 0.0f) ...
template <class T> class EngineLocal {
public:
    constexpr EngineLocal() = default;
    constexpr EngineLocal(T initial) : initial_(std::move(initial)) {}
    EngineLocal(const EngineLocal&) = delete;

    T& get() const {
        return Systems::get<EngineLocals>().template get<T>(this, [this] { return initial_; });
    }
    operator T&() const { return get(); }
    T* operator->() const { return &get(); }

    EngineLocal& operator=(const EngineLocal& other) { return *this = other.get(); }
    EngineLocal& operator=(const T& value) {
        get() = value;
        return *this;
    }
    template <class U> EngineLocal& operator+=(const U& v) {
        get() += v;
        return *this;
    }
    template <class U> EngineLocal& operator-=(const U& v) {
        get() -= v;
        return *this;
    }

    friend bool operator==(const EngineLocal& a, const T& b) { return a.get() == b; }
    template <class Stream>
    friend auto operator<<(Stream& out, const EngineLocal& v) -> decltype(out << v.get()) {
        return out << v.get();
    }

private:
    T initial_{};
};

} // namespace engine
