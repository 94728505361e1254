/*
 * Carries animator settings from scene data to the animator beside it. Loading accepts a JSON
 * object of booleans and numbers and keeps it as it is; which setter each value needs is decided
 * only at start, when the controller and its declared parameter types can be asked.
 */
#include "engine/anim/AnimatorPreset.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_COMPONENT(AnimatorPreset);

void read(Fields& f, const nlohmann::json& j, AnimatorValues& v) {
    if (!j.is_object()) f.fail("expected an object of parameter values by name");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!it->is_boolean() && !it->is_number())
            f.fail("parameter \"" + it.key() + "\" takes true, false or a number");
    v.values = j;
}

void write(nlohmann::json& j, const AnimatorValues& v) {
    j = v.values;
}

void AnimatorPreset::fields(Fields& f) {
    f("parameters", parameters);
    f("triggers", triggers);
    f("state", state);
    f("normalizedTime", normalizedTime);
}

void AnimatorPreset::start() {
    auto* animator = getComponent<Animator>();
    const AnimatorController* controller = animator ? animator->runtimeController() : nullptr;
    if (!controller) {
        Log::warning("AnimatorPreset on \"" + object().path() + "\": no animator with a controller");
        return;
    }
    using PT = AnimatorController::ParamType;
    for (auto it = parameters.values.begin(); it != parameters.values.end(); ++it) {
        const int i = controller->findParameter(Animator::stringToHash(it.key()));
        // A number has no type of its own here, so the declaration decides: 4 goes to setInteger
        // for an Int parameter and to setFloat for a Float one. A name the controller lacks gives
        // a negative index and is treated as Float. A fraction meant for an Int loses its
        // decimals, 0.5 becoming 0.
        const PT type = i >= 0 ? controller->parameters()[static_cast<size_t>(i)].type : PT::Float;
        if (it->is_boolean())
            animator->setBool(it.key(), it->get<bool>());
        else if (type == PT::Int)
            animator->setInteger(it.key(), it->get<int>());
        else
            animator->setFloat(it.key(), it->get<float>());
    }
    for (const auto& t : triggers)
        animator->setTrigger(t);
    if (!state.empty()) animator->play(state, 0, normalizedTime);
}

} // namespace engine
