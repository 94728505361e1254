#pragma once
#include <memory>
#include <unordered_map>

namespace engine {

// An engine's copies of the game's EngineLocal statics, made on first use and destroyed with the
// engine. Main thread only.
class EngineLocals {
public:
    // The copy kept under `key` (the EngineLocal's address), made by `make` when there is none yet.
    template <class T, class Make> T& get(const void* key, Make&& make) {
        std::unique_ptr<Slot>& slot = slots_[key];
        if (!slot) slot = std::make_unique<Held<T>>(make);
        return static_cast<Held<T>*>(slot.get())->value;
    }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T> struct Held : Slot {
        template <class Make> explicit Held(Make& make) : value(make()) {}
        T value;
    };
    std::unordered_map<const void*, std::unique_ptr<Slot>> slots_;
};

} // namespace engine
