#include "engine/input/InputSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

std::vector<InputSystem::Drag>& InputSystem::drags() {
    static std::vector<Drag> list;
    return list;
}

void InputSystem::drag(glm::vec2 from, glm::vec2 to, float seconds) {
    static int nextFinger = 20;
    drags().push_back({from, to, std::max(0.0f, seconds), 0.0f, nextFinger++, false});
}

void InputSystem::beginFrame() {
    // Queued drags take effect with this frame's input.
    auto& list = drags();
    for (auto it = list.begin(); it != list.end();) {
        Drag& d = *it;
        if (!d.begun) {
            Input::beginTouch(d.finger, d.from);
            d.begun = true;
        } else {
            d.elapsed += Time::unscaledDeltaTime();
            const float t = d.seconds > 0 ? std::min(1.0f, d.elapsed / d.seconds) : 1.0f;
            Input::moveTouch(d.finger, d.from + (d.to - d.from) * t);
            if (t >= 1.0f) {
                Input::endTouch(d.finger);
                it = list.erase(it);
                continue;
            }
        }
        ++it;
    }
    Input::beginFrame(Time::unscaledDeltaTime());
}

} // namespace engine
