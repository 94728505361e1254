/*
 * Copies the shared score to the label in lateUpdate, after the frame's ordinary updates, so a
 * pickup counted in them shows in the same frame.
 */
#include "Tovin_Characters/Increase_Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

#include <string>

ENGINE_COMPONENT(Increase_Text);

void Increase_Text::fields(engine::Fields& f) {
    f("Coin", Coin);
}

void Increase_Text::lateUpdate() {
    if (Coin) Coin->text = std::to_string(score);
}
