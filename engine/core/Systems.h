#pragma once
#include <atomic>
#include <cstddef>

namespace engine {

// The running engine's systems, one of each kind, found by type. Each module's static face
// (Time::deltaTime(), Settings::getInt(...), Physics::raycast(...)) reaches its own system here, so
// that no module needs the engine object, which sits above all of them: the engine puts each system in
// its table as it makes it and takes it out before destroying it.
//
// One table is current at a time: an engine made while another runs takes over until it is destroyed.
// Reading is safe from any thread (the log and the main-thread queue are used from the services'
// workers); putting is the engine's, on the main thread.
class Systems {
public:
    // The current engine's system of that kind; a program error (aborts with a message) when no
    // engine is running or it has no such system (before it is made, after it is destroyed).
    template <class T> static T& get() {
        void* s = slot(slotOf<T>());
        if (!s) missing();
        return *static_cast<T*>(s);
    }
    // The same, or null.
    template <class T> static T* find() { return static_cast<T*>(slot(slotOf<T>())); }

    // Puts a system in this table (null takes it out).
    template <class T> void put(T* system) { slots_[slotOf<T>()].store(system, std::memory_order_release); }

    // This table becomes the current one; returns the one it replaces, given back by restore().
    Systems* makeCurrent();
    // Gives the current place back to `previous` if this table still holds it.
    void restore(Systems* previous);

private:
    static constexpr size_t kSlots = 48;

    static void* slot(size_t index) {
        const Systems* s = current_.load(std::memory_order_acquire);
        return s ? s->slots_[index].load(std::memory_order_acquire) : nullptr;
    }
    // Each kind's place in every table, handed out on first use.
    template <class T> static size_t slotOf() {
        static const size_t index = nextSlot();
        return index;
    }
    static size_t nextSlot();
    [[noreturn]] static void missing();

    std::atomic<void*> slots_[kSlots] = {};
    static std::atomic<Systems*> current_;
};

} // namespace engine
