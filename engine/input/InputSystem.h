#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// Starts each frame's input (edges, touches, smoothed axes) and plays scripted touch drags. Input
// goes on while the game is held (it reaches a full-screen ad's close control), so it counts the
// frame's real time.
class InputSystem {
public:
    void beginFrame(float realDelta);

    // A touch at `from`, dragged to `to` over `seconds` of real time, then lifted.
    void drag(glm::vec2 from, glm::vec2 to, float seconds);
    // The mouse pointer moved to `to` over `seconds` of real time (at once for 0), a step each frame.
    void moveMouse(glm::vec2 to, float seconds);

private:
    struct Drag {
        glm::vec2 from, to;
        float seconds;
        float elapsed = 0;
        int finger;
        bool begun = false;
    };
    std::vector<Drag> drags_;
    struct Glide {
        glm::vec2 from, to;
        float seconds;
        float elapsed = 0;
        bool begun = false;
    };
    std::vector<Glide> glides_;
    int nextFinger_ = 20;
};

} // namespace engine
