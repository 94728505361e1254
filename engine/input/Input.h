#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine {

// Keys by their place on the keyboard. The values are USB usage ids, the same numbers as SDL scancodes.
enum class KeyCode : int {
    None = 0,
    A = 4,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit1 = 30,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Digit0,
    Return = 40,
    Escape = 41, // also the phone's back key
    Backspace = 42,
    Tab = 43,
    Space = 44,
    RightArrow = 79,
    LeftArrow = 80,
    DownArrow = 81,
    UpArrow = 82,
    LeftControl = 224,
    LeftShift = 225,
    LeftAlt = 226,
    RightControl = 228,
    RightShift = 229,
    RightAlt = 230,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};      // pixels, origin at the bottom left, y up
    glm::vec2 deltaPosition{0.0f}; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Keyboard, mouse and touch state, read by the game once per frame. Main thread only.
//
// Screen positions are pixels with the origin at the bottom left and y up (as the UI canvas uses).
// SDL events and injected input are queued and take effect at the next beginFrame(). A release that
// would cancel a press of the same frame (a key down and up within one frame, a touch that begins and
// ends at once) waits for the frame after, so every press is seen for at least one frame.
//
// The mouse stands in for touch 0: left button down begins it, moving while held moves it, holding
// still keeps it stationary, releasing ends it.
//
// Axes: "Horizontal" (D/Right minus A/Left) and "Vertical" (W/Up minus S/Down) are -1, 0 or 1 raw;
// getAxis() moves toward the raw value at 3 units a second and snaps to 0 when the direction reverses.
// "Mouse X" and "Mouse Y" are the mouse movement this frame times 0.1 per pixel; "Mouse ScrollWheel"
// is the wheel movement this frame times 0.1 per notch (positive away from the user). An override set
// by name (on-screen joystick, scripts) replaces both the raw and the smoothed value.
class Input {
public:
    static constexpr int kMouseFingerId = 0;

    // Starts a frame: clears the edges of the last frame, drops ended touches, applies queued input
    // and advances the smoothed axes by realDelta seconds.
    static void beginFrame(float realDelta);
    // Queues keyboard, mouse, finger and text events; window size changes apply at once.
    static void handleEvent(const SDL_Event& event);

    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key); // pressed this frame
    static bool getKeyUp(KeyCode key);   // released this frame
    // A key by its SDL name ("Space", "Left Ctrl", "E", "Up", "AC Back" ...), case-insensitive.
    static std::optional<KeyCode> keyFromName(std::string_view name);

    // 0 left, 1 right, 2 middle.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static glm::vec2 mousePosition();

    static int touchCount();
    // Touches in the order they began; an index out of range gives a default Touch and a warning.
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();

    // An unknown name without an override gives 0 and one warning per name.
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);
    static void setAxisOverride(std::string_view name, float value);
    static void clearAxisOverride(std::string_view name);

    // In the units of mouse events (window pixels); 1280x720 until set.
    static glm::ivec2 screenSize();
    static void setScreenSize(int width, int height);

    // Text typed this frame (SDL text input events), for input fields.
    static const std::string& inputString();

    // Injection, for the script player and tests; queued like SDL events.
    // The name forms return false (with a warning) for a name SDL does not know.
    static bool injectKeyDown(std::string_view name);
    static bool injectKeyUp(std::string_view name);
    static void injectKeyDown(KeyCode key);
    static void injectKeyUp(KeyCode key);
    static void injectMouseButtonDown(int button);
    static void injectMouseButtonUp(int button);
    static void injectMouseMove(glm::vec2 position);
    static void injectMouseWheel(float notches);
    static void beginTouch(int fingerId, glm::vec2 position);
    static void moveTouch(int fingerId, glm::vec2 position);
    static void endTouch(int fingerId, bool cancelled = false);
    static void injectText(std::string_view text);
};

} // namespace engine
