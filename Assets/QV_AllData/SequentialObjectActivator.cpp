/*
 * Runs an endless coroutine that switches every object off and then the next one on, for as long
 * as the shared isActive flag is set.
 */
#include "QV_AllData/SequentialObjectActivator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(SequentialObjectActivator);

void SequentialObjectActivator::fields(engine::Fields& f) {
    f("objects", objects);
    f("delay", delay);
}

void SequentialObjectActivator::ops(engine::Ops& o) {
    o("MyStart", &SequentialObjectActivator::MyStart);
}

void SequentialObjectActivator::MyStart() {
    startSequence(cycle());
}

engine::Sequence SequentialObjectActivator::cycle() {
    for (;;) {
        // The flag is tested before each object, so clearing it leaves the current one on. If it
        // is set again, the round restarts at the first object.
        for (size_t i = 0; isActive && i < objects.size(); ++i) {
            for (auto& o : objects)
                engine::setActiveIfPresent(o, false);
            engine::setActiveIfPresent(objects[i], true);
            co_await engine::WaitForSeconds{delay};
        }
        // Without this wait, an empty list or a cleared flag would make the outer loop spin
        // forever within one frame.
        co_await engine::NextFrame{};
    }
}
