#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ops.h"
#include "engine/core/Sequence.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Collider;
struct Collision;
class Collider2D;
struct Collision2D;

// A component with per-frame entry points, timed sequences and calls by operation name.
// An entry point a class does not override costs nothing per frame.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onAnimatorIK(int /*layer*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}

    // Timed sequences: the first step runs inside this call. A sequence ends when this object is
    // switched off or destroyed. Refused (with a warning) while the object is inactive.
    SequenceHandle startSequence(Sequence sequence);
    // Starts the sequence registered under an operation name.
    SequenceHandle startSequence(std::string_view opName);
    void stopSequence(SequenceHandle handle);
    void stopAllSequences();

    // Calls by operation name, counting game time; they go on while the object is inactive.
    void invoke(std::string_view opName, float delay);
    void invokeRepeating(std::string_view opName, float firstDelay, float interval);
    void cancelInvoke();
    void cancelInvoke(std::string_view opName);
    bool isInvoking() const;
    bool isInvoking(std::string_view opName) const;

    // Calls an operation of this component now; false (and a logged error) if it has none by that name.
    bool callOp(std::string_view opName);

    enum EntryBits : uint32_t {
        kUpdate = 1u << 0,
        kLateUpdate = 1u << 1,
        kFixedUpdate = 1u << 2,
        kContacts = 1u << 3,
        kAnimatorIK = 1u << 4,
        kApplicationPause = 1u << 5,
    };
    template <class T> static constexpr uint32_t entryMaskOf();
};

template <class T> constexpr uint32_t Behaviour::entryMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) m |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) m |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Behaviour::*)(Collider&)>)
        m |= kContacts;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), void (Behaviour::*)(Collider&)>)
        m |= kContacts;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), void (Behaviour::*)(Collider&)>)
        m |= kContacts;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), void (Behaviour::*)(const Collision&)>)
        m |= kContacts;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionExit), void (Behaviour::*)(const Collision&)>)
        m |= kContacts;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter2D), void (Behaviour::*)(Collider2D&)>)
        m |= kContacts;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter2D), void (Behaviour::*)(const Collision2D&)>)
        m |= kContacts;
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorIK), void (Behaviour::*)(int)>) m |= kAnimatorIK;
    if constexpr (!std::is_same_v<decltype(&T::onApplicationPause), void (Behaviour::*)(bool)>)
        m |= kApplicationPause;
    return m;
}

} // namespace engine
