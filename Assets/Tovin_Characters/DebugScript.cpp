/*
 * Looks up the runner and its own label once at start, then rebuilds a line of three names each
 * frame. A missing piece reads "None", so without a runner the label shows "None None None".
 */
#include "Tovin_Characters/DebugScript.h"

#include "Scripts/PlayerScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(DebugScript);

void DebugScript::start() {
    player = engine::Object::findObjectOfType<PlayerScript>();
    debugText = getComponent<engine::Text>();
}

void DebugScript::update() {
    if (!debugText) return;
    auto name = [](engine::Object* o) { return o ? o->name : std::string("None"); };
    // Followed afresh each frame, because GameManager::spawnModel can give the runner a new model
    // and animator.
    const PlayerScript* p = player.get();
    std::string text = name(p && p->playerBody ? p->playerBody.get() : nullptr);
    text.append(" ").append(name(p && p->playerAnimator ? &p->playerAnimator->object() : nullptr));
    text.append(" ").append(name(p && p->playerRigidbody ? &p->playerRigidbody->object() : nullptr));
    if (debugText->text != text) debugText->text = text;
}
