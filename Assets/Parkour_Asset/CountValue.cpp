/*
 * Each enable puts the count back to four, whatever the scene had set; code that lowers it must
 * call CheckTask afterwards, as nothing here watches the value.
 */
#include "Parkour_Asset/CountValue.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(CountValue);

namespace {
constexpr int kLetters = 4;
} // namespace

void CountValue::fields(engine::Fields& f) {
    f("count", count);
    f("TaskCompleted", TaskCompleted);
}

void CountValue::awake() {
    instance = this;
}

void CountValue::onEnable() {
    count = kLetters;
}

void CountValue::CheckTask() {
    if (count != 0) return;
    engine::Log::info("yahoo");
    TaskCompleted.invoke();
}
