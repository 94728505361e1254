#pragma once
#include "engine/core/EngineLocal.h"
#include "engine/core/Event.h"

#include <cstddef>
#include <utility>

namespace engine {

// A static event of the game that belongs to the running engine (see EngineLocal): the same
// operations as Event, on the current engine's subscriptions, so a new engine starts with none.
template <class... Args> class EngineEvent {
public:
    template <class... A> void add(A&&... a) { event().add(std::forward<A>(a)...); }
    template <class... A> void remove(A&&... a) { event().remove(std::forward<A>(a)...); }
    void raise(Args... args) { event().raise(args...); }
    size_t count() const { return event().count(); }
    void clear() { event().clear(); }

private:
    Event<Args...>& event() const { return local_.get(); }
    EngineLocal<Event<Args...>> local_;
};

} // namespace engine
