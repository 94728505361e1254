#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <iterator>

namespace engine {

void InputSystem::drag(glm::vec2 from, glm::vec2 to, float seconds) {
    drags_.push_back({from, to, std::max(0.0f, seconds), 0.0f, nextFinger_++, false});
}

void InputSystem::moveMouse(glm::vec2 to, float seconds) {
    glides_.clear(); // the pointer goes where it was last sent
    glides_.push_back({Input::mousePosition(), to, std::max(0.0f, seconds)});
}

void InputSystem::beginFrame(float realDelta) {
    for (auto it = glides_.begin(); it != glides_.end();) {
        Glide& g = *it;
        if (g.begun) g.elapsed += realDelta;
        g.begun = true;
        const float t = g.seconds > 0 ? std::min(1.0f, g.elapsed / g.seconds) : 1.0f;
        Input::injectMouseMove(g.from + (g.to - g.from) * t);
        it = t >= 1.0f ? glides_.erase(it) : std::next(it);
    }
    // Queued drags take effect with this frame's input.
    auto& list = drags_;
    for (auto it = list.begin(); it != list.end();) {
        Drag& d = *it;
        if (!d.begun) {
            Input::beginTouch(d.finger, d.from);
            d.begun = true;
        } else {
            d.elapsed += realDelta;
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
    Input::beginFrame(realDelta);
}

} // namespace engine
