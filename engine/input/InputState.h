#pragma once
#include "engine/input/Input.h"

#include <SDL.h>
#include <bitset>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The keyboard, mouse and touch state of an engine (read through Input).
class InputState {
public:
    static constexpr int kButtons = 3;

    struct Queued {
        enum Kind {
            KeyDown,
            KeyUp,
            ButtonDown,
            ButtonUp,
            MouseMove,
            Wheel,
            TouchBegin,
            TouchMove,
            TouchEnd,
            Text
        };
        Kind kind;
        int code = 0; // scancode, button or finger id
        glm::vec2 position{0.0f};
        float amount = 0.0f; // wheel notches
        bool flag = false;   // mouse: stands in for touch 0; touch end: cancelled
        std::string text;
    };

    std::bitset<SDL_NUM_SCANCODES> keyHeld, keyDown, keyUp;
    std::bitset<kButtons> buttonHeld, buttonDown, buttonUp;
    glm::vec2 mouse{0.0f}, mouseDelta{0.0f};
    float wheel = 0.0f;
    std::vector<Touch> touches;
    std::deque<Queued> queue;
    std::map<std::string, float, std::less<>> overrides;
    std::set<std::string, std::less<>> warnedAxes;
    float horizontal = 0.0f, vertical = 0.0f; // smoothed
    glm::ivec2 screen{1280, 720};
    std::string text;
    std::map<SDL_FingerID, int> fingers; // SDL finger -> our finger id
};

} // namespace engine
