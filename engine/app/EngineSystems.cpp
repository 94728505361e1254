/*
 * Adds the input, ad and widget event systems to the world and fills the hooks through which
 * script steps press, type, send keys, hold axes and touch.
 */
#include "engine/app/EngineSystems.h"

#include "engine/ads/AdPresenter.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiEvents.h"

namespace engine {

void installEngineSystems() {
    static InputSystem input;
    static UiEvents ui;
    static ads::AdPresenter adsOnScreen;
    static bool done = false;
    // The systems are function statics, so a second call would add the same pointers to the world
    // again; it returns here instead.
    if (done) return;
    done = true;
    World::get().addSystem(&input);
    World::get().addSystem(&adsOnScreen);
    World::get().addSystem(&ui);

    auto& h = ScriptPlayer::hooks();
    h.press = [](const std::string& path) { return UiEvents::pressAsTouch(path); };
    h.type = [](const std::string& path, const std::string& text) { return UiEvents::typeInto(path, text); };
    h.key = [](const std::string& key) -> std::string {
        if (!Input::injectKeyDown(key)) return "unknown key name";
        Input::injectKeyUp(key);
        return {};
    };
    h.axis = [](const std::string& axis, float value) -> std::string {
        Input::setAxisOverride(axis, value);
        return {};
    };
    h.touch = [](float x, float y, bool drag, float toX, float toY, float seconds) -> std::string {
        // Script points are pixels from the top-left corner, as screenshots show them.
        const float h = static_cast<float>(Input::screenSize().y);
        // Subtracting from the height turns y to grow upward: on a screen 720 high, a script y of
        // 100 becomes 620. A plain touch is a drag that ends where it starts and lasts 0 seconds.
        InputSystem::drag({x, h - y}, drag ? glm::vec2(toX, h - toY) : glm::vec2(x, h - y),
                          drag ? seconds : 0.0f);
        return {};
    };
}

} // namespace engine
