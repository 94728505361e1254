/*
 * Hands a finished level to a manager known only by strings: the component is looked up by type
 * name and its operation is called by name, so no manager header is needed here. Finish does this
 * once, whether the trigger or another caller starts it, and then raises OnFinish even if the
 * hand-over failed.
 */
#include "Brask/RunnerFinish.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ops.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(RunnerFinish);

void RunnerFinish::fields(engine::Fields& f) {
    f("Manager", Manager);
    f("ManagerType", ManagerType);
    f("Operation", Operation);
    f("OnFinish", OnFinish);
    // Checked only while reading, so empty names are reported when the fields are loaded.
    if (f.reading() && (ManagerType.empty() || Operation.empty()))
        f.fail("a finish names the manager's type and its operation");
}

void RunnerFinish::onTriggerEnter(engine::Collider& other) {
    if (finished_ || !other.object().compareTag("Animal")) return;
    Finish();
}

bool RunnerFinish::Finish() {
    if (finished_) return false;
    // Set before the hand-over, so a call back into Finish from the manager or from OnFinish
    // returns false at once.
    finished_ = true;
    // The manager's operation may destroy this component, so the reference is tested before
    // OnFinish is touched.
    const engine::Ref<RunnerFinish> self(this);
    bool handed = false;
    engine::Component* manager = Manager ? Manager->getComponent(ManagerType) : nullptr;
    if (!manager) {
        engine::Log::warning(std::string("RunnerFinish on \"")
                                 .append(object().path())
                                 .append("\": no ")
                                 .append(ManagerType)
                                 .append(Manager ? std::string(" on \"").append(Manager->path()).append("\"")
                                                 : std::string(" (no manager object)"))
                                 .append("; the level's finish is not handed on"));
    } else if (!engine::Ops::call(*manager, Operation)) {
        engine::Log::warning(std::string("RunnerFinish on \"")
                                 .append(object().path())
                                 .append("\": ")
                                 .append(ManagerType)
                                 .append(" has no operation \"")
                                 .append(Operation)
                                 .append("\""));
    } else {
        handed = true;
    }
    if (self) OnFinish.invoke();
    return handed;
}
