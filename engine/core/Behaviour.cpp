/*
 * Passes a component's timed sequences and delayed calls to the world's scheduler and keeps no
 * record of them itself. Most calls hand over this component as the owner, by which its entries
 * are later stopped, cancelled or queried; a single sequence is stopped by the id in its handle.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ops.h"
#include "engine/core/World.h"

namespace engine {

// Nothing scheduled for this component may outlive it, so both its sequences and its pending calls
// are dropped here.
Behaviour::~Behaviour() {
    World::get().scheduler().stopAll(*this);
    World::get().scheduler().cancel(*this);
}

SequenceHandle Behaviour::startSequence(Sequence sequence) {
    if (!object().activeInHierarchy()) {
        Log::warning("A sequence of " + typeName() + " on \"" + object().name +
                     "\" could not start: the object is inactive");
        return {};
    }
    return {World::get().scheduler().start(*this, std::move(sequence))};
}

SequenceHandle Behaviour::startSequence(std::string_view opName) {
    const Ops::Entry* e = Ops::of(*this).find(opName);
    // A name that is registered but carries no sequence counts as not found too.
    if (!e || !e->sequence) {
        Log::error("Sequence '" + std::string(opName) + "' of " + typeName() + " not found");
        return {};
    }
    // Going through the other overload applies the check for an inactive object here as well.
    return startSequence(e->sequence(*this));
}

void Behaviour::stopSequence(SequenceHandle handle) {
    World::get().scheduler().stop(handle.id);
}
void Behaviour::stopAllSequences() {
    World::get().scheduler().stopAll(*this);
}

// The final false asks for a single call, so the interval of 0.0 is only a filler.
void Behaviour::invoke(std::string_view opName, float delay) {
    World::get().scheduler().schedule(*this, opName, delay, 0.0, false);
}
void Behaviour::invokeRepeating(std::string_view opName, float firstDelay, float interval) {
    World::get().scheduler().schedule(*this, opName, firstDelay, interval, true);
}
void Behaviour::cancelInvoke() {
    World::get().scheduler().cancel(*this);
}
void Behaviour::cancelInvoke(std::string_view opName) {
    World::get().scheduler().cancel(*this, opName);
}
bool Behaviour::isInvoking() const {
    return World::get().scheduler().isInvoking(*this);
}
bool Behaviour::isInvoking(std::string_view opName) const {
    return World::get().scheduler().isInvoking(*this, opName);
}

// Goes straight to Ops and not through the scheduler, so the outcome is known on return.
bool Behaviour::callOp(std::string_view opName) {
    if (Ops::call(*this, opName)) return true;
    Log::error("Trying to call the operation " + typeName() + "." + std::string(opName) +
               ": it has none of that name");
    return false;
}

} // namespace engine
