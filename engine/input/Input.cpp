#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Systems.h"
#include "engine/input/InputState.h"

#include <SDL.h>
#include <algorithm>
#include <bitset>
#include <deque>
#include <map>
#include <set>

namespace engine {

// Codes are cast between KeyCode and SDL scancodes without a table, so these samples stop the
// build if a run of the enum shifts.
static_assert(static_cast<int>(KeyCode::A) == SDL_SCANCODE_A);
static_assert(static_cast<int>(KeyCode::Digit0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(KeyCode::Space) == SDL_SCANCODE_SPACE);
static_assert(static_cast<int>(KeyCode::UpArrow) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(KeyCode::LeftControl) == SDL_SCANCODE_LCTRL);
static_assert(static_cast<int>(KeyCode::RightAlt) == SDL_SCANCODE_RALT);

namespace {

constexpr float kAxisSpeed = 3.0f; // units per second, toward the keys' value and back to 0
constexpr float kMouseAxisScale = 0.1f;
constexpr float kWheelAxisScale = 0.1f;
constexpr int kButtons = InputState::kButtons;

using Queued = InputState::Queued;

InputState& st() {
    return Systems::get<InputState>();
}

bool ended(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
}

// The pointer goes into the touches vector, so it must not be kept across a begin or an erase.
Touch* findTouch(int id) {
    auto it = std::find_if(st().touches.begin(), st().touches.end(),
                           [id](const Touch& t) { return t.fingerId == id; });
    return it == st().touches.end() ? nullptr : &*it;
}

// Whether applying the event now would hide an edge of this frame; it then waits for the next frame.
bool conflicts(const Queued& e) {
    const Touch* touch = nullptr;
    switch (e.kind) {
    case Queued::KeyDown:
        return st().keyUp[e.code];
    case Queued::KeyUp:
        // If Space goes down and up between two frames, the down applies now and the up waits, so
        // the key reads as held for one frame.
        return st().keyDown[e.code];
    case Queued::ButtonDown:
        return st().buttonUp[e.code]; // the mouse's touch 0 follows the left button
    case Queued::ButtonUp:
        return st().buttonDown[e.code];
    case Queued::TouchBegin:
        // The ended touch is still listed under this id and touchBegin() would ignore the new one,
        // so it waits until beginFrame() has erased the old.
        return (touch = findTouch(e.code)) && ended(*touch);
    case Queued::TouchEnd:
        return (touch = findTouch(e.code)) && touch->phase == TouchPhase::Began;
    // Moves, wheel and text never block the queue themselves, but they do wait behind an event
    // that blocks.
    default:
        return false;
    }
}

void touchBegin(int id, glm::vec2 position) {
    if (!findTouch(id)) st().touches.push_back({id, position, glm::vec2(0.0f), TouchPhase::Began});
}

void touchMove(int id, glm::vec2 position) {
    Touch* t = findTouch(id);
    if (!t || ended(*t)) return;
    // A touch that moves in its first frame stays Began, since conflicts() relies on that phase to
    // delay its end. Its position is updated but its delta stays 0.
    if (t->phase != TouchPhase::Began) {
        // Several moves in one frame add up: x going 10, 14, 20 gives a delta of 10. The old
        // position is needed here, so it is overwritten only afterwards.
        t->deltaPosition += position - t->position;
        t->phase = TouchPhase::Moved;
    }
    t->position = position;
}

void touchEnd(int id, bool cancelled) {
    Touch* t = findTouch(id);
    if (t && !ended(*t)) t->phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
}

void apply(const Queued& e) {
    switch (e.kind) {
    case Queued::KeyDown:
        // A second down for a held key makes no new edge.
        if (!st().keyHeld[e.code]) st().keyHeld[e.code] = st().keyDown[e.code] = true;
        break;
    case Queued::KeyUp:
        if (st().keyHeld[e.code]) {
            st().keyHeld[e.code] = false;
            st().keyUp[e.code] = true;
        }
        break;
    case Queued::ButtonDown:
        if (!st().buttonHeld[e.code]) st().buttonHeld[e.code] = st().buttonDown[e.code] = true;
        // The touch begins at the stored mouse position, so a move to the press point has to be
        // applied before the button event.
        if (e.flag && e.code == 0) touchBegin(Input::kMouseFingerId, st().mouse);
        break;
    case Queued::ButtonUp:
        if (st().buttonHeld[e.code]) {
            st().buttonHeld[e.code] = false;
            st().buttonUp[e.code] = true;
        }
        if (e.flag && e.code == 0) touchEnd(Input::kMouseFingerId, false);
        break;
    case Queued::MouseMove:
        st().mouseDelta += e.position - st().mouse;
        st().mouse = e.position;
        if (e.flag && st().buttonHeld[0]) touchMove(Input::kMouseFingerId, e.position);
        break;
    case Queued::Wheel:
        st().wheel += e.amount;
        break;
    case Queued::TouchBegin:
        touchBegin(e.code, e.position);
        break;
    case Queued::TouchMove:
        touchMove(e.code, e.position);
        break;
    case Queued::TouchEnd:
        touchEnd(e.code, e.flag);
        break;
    case Queued::Text:
        st().text += e.text;
        break;
    }
}

// The meaning of code and flag depends on the kind. The code is a scancode, a mouse button or a
// finger id. The flag on mouse moves and buttons says they also drive touch 0; on TouchEnd it
// means cancelled.
void queue(Queued::Kind kind, int code = 0, glm::vec2 position = {}, float amount = 0.0f, bool flag = false,
           std::string text = {}) {
    st().queue.push_back({kind, code, position, amount, flag, std::move(text)});
}

// SDL window coordinates (origin top left) to ours (origin bottom left).
glm::vec2 fromWindow(float x, float y) {
    // Uses the screen height at the time the event arrives: at height 720, a window y of 700
    // becomes 20.
    return {x, static_cast<float>(st().screen.y) - y};
}

// SDL numbers the middle button before the right one, so the order is mapped here; extra buttons
// give -1 and are dropped by the caller.
int buttonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Folds the phone's back key into Escape for both events and key names.
int scancodeOf(SDL_Scancode code) {
    return code == SDL_SCANCODE_AC_BACK ? SDL_SCANCODE_ESCAPE : code;
}

// Takes the lowest free id: with 0 and 2 in use, the next finger gets 1. An id is freed when the
// lift arrives, perhaps before its end is applied; conflicts() keeps a reuse apart from the old
// touch.
int newFingerId() {
    for (int id = 0;; ++id) {
        bool used = std::any_of(st().fingers.begin(), st().fingers.end(),
                                [id](const auto& f) { return f.second == id; });
        if (!used) return id;
    }
}

float held(KeyCode a, KeyCode b) {
    return Input::getKey(a) || Input::getKey(b) ? 1.0f : 0.0f;
}
float rawHorizontal() {
    return held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow);
}
float rawVertical() {
    return held(KeyCode::W, KeyCode::UpArrow) - held(KeyCode::S, KeyCode::DownArrow);
}

// On a reversal the value restarts from 0. With dt 0.1 the step is 0.3, so 0.5 heading for -1
// becomes -0.3, while 0.5 heading for 0 becomes 0.2. The min and max stop it from overshooting the
// target.
float smooth(float value, float target, float dt) {
    if (target != 0.0f && value * target < 0.0f) value = 0.0f;
    float step = kAxisSpeed * dt;
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// conflicts() and apply() index by code without a check, so the KeyCode injectors test the range
// before queueing. KeyCode::None is rejected too.
bool validKey(int code) {
    return code > 0 && code < SDL_NUM_SCANCODES;
}
bool validButton(int button) {
    return button >= 0 && button < kButtons;
}

std::optional<int> scancodeFromName(std::string_view name) {
    // A string_view need not end in a null character, which SDL's C string parameter requires.
    std::string copy(name);
    SDL_Scancode code = SDL_GetScancodeFromName(copy.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) {
        Log::warning("Input: unknown key name \"" + copy + "\"");
        return std::nullopt;
    }
    return scancodeOf(code);
}

} // namespace

void Input::beginFrame(float realDelta) {
    st().keyDown.reset();
    st().keyUp.reset();
    st().buttonDown.reset();
    st().buttonUp.reset();
    st().mouseDelta = glm::vec2(0.0f);
    st().wheel = 0.0f;
    st().text.clear();
    // Ended touches stay listed for the frame in which they ended and go before the queue runs,
    // which frees their ids for waiting begins.
    std::erase_if(st().touches, ended);
    for (Touch& t : st().touches) {
        // Leaving Began here is what lets a delayed TouchEnd through in the loop below.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    // Stops at the first conflict instead of skipping it, so events keep their order and the rest
    // wait for the next frame.
    while (!st().queue.empty() && !conflicts(st().queue.front())) {
        apply(st().queue.front());
        st().queue.pop_front();
    }
    // Runs after the queue so that keys pressed for this frame already steer the axes.
    st().horizontal = smooth(st().horizontal, rawHorizontal(), realDelta);
    st().vertical = smooth(st().vertical, rawVertical(), realDelta);
}

void Input::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;
        queue(e.type == SDL_KEYDOWN ? Queued::KeyDown : Queued::KeyUp, scancodeOf(e.key.keysym.scancode));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int button = buttonIndex(e.button.button);
        if (button < 0) break;
        // SDL also makes mouse events from fingers. Those still move the mouse and press its
        // buttons, but must not drive touch 0, or one finger would count as two touches.
        bool standIn = e.button.which != SDL_TOUCH_MOUSEID;
        // Queued ahead of the button so that the touch begins or ends at the place of the click.
        queue(Queued::MouseMove, 0, fromWindow(e.button.x, e.button.y), 0.0f, standIn);
        queue(e.type == SDL_MOUSEBUTTONDOWN ? Queued::ButtonDown : Queued::ButtonUp, button, {}, 0.0f,
              standIn);
        break;
    }
    case SDL_MOUSEMOTION:
        queue(Queued::MouseMove, 0, fromWindow(e.motion.x, e.motion.y), 0.0f,
              e.motion.which != SDL_TOUCH_MOUSEID);
        break;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports the opposite sign, so it is turned back here.
        float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        queue(Queued::Wheel, 0, {}, notches);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break; // made from the mouse, which has its own stand-in
        // SDL gives finger positions as 0 to 1 from the top left: y = 0.25 on a screen 720 high
        // becomes 540.
        glm::vec2 position(e.tfinger.x * st().screen.x, (1.0f - e.tfinger.y) * st().screen.y);
        auto it = st().fingers.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            if (it != st().fingers.end()) break;
            int id = newFingerId();
            st().fingers[e.tfinger.fingerId] = id;
            queue(Queued::TouchBegin, id, position);
        } else if (it != st().fingers.end()) {
            // A lift queues a move first, so the touch ends at its final position.
            queue(Queued::TouchMove, it->second, position);
            if (e.type == SDL_FINGERUP) {
                queue(Queued::TouchEnd, it->second);
                st().fingers.erase(it);
            }
        }
        break;
    }
    case SDL_TEXTINPUT:
        queue(Queued::Text, 0, {}, 0.0f, false, e.text.text);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setScreenSize(e.window.data1, e.window.data2);
        break;
    default:
        break;
    }
}

bool Input::getKey(KeyCode key) {
    return validKey(static_cast<int>(key)) && st().keyHeld[static_cast<int>(key)];
}
bool Input::getKeyDown(KeyCode key) {
    return validKey(static_cast<int>(key)) && st().keyDown[static_cast<int>(key)];
}
bool Input::getKeyUp(KeyCode key) {
    return validKey(static_cast<int>(key)) && st().keyUp[static_cast<int>(key)];
}

std::optional<KeyCode> Input::keyFromName(std::string_view name) {
    auto code = scancodeFromName(name);
    return code ? std::optional(static_cast<KeyCode>(*code)) : std::nullopt;
}

bool Input::getMouseButton(int button) {
    return validButton(button) && st().buttonHeld[button];
}
bool Input::getMouseButtonDown(int button) {
    return validButton(button) && st().buttonDown[button];
}
bool Input::getMouseButtonUp(int button) {
    return validButton(button) && st().buttonUp[button];
}
glm::vec2 Input::mousePosition() {
    return st().mouse;
}

int Input::touchCount() {
    return static_cast<int>(st().touches.size());
}

Touch Input::getTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::warning("Input.getTouch: index " + std::to_string(index) + " out of range (" +
                     std::to_string(touchCount()) + " touches)");
        return {};
    }
    return st().touches[index];
}

// This is the live list, which the next beginFrame() changes; copy it to keep a frame's touches.
const std::vector<Touch>& Input::touches() {
    return st().touches;
}

float Input::getAxisRaw(std::string_view name) {
    if (auto it = st().overrides.find(name); it != st().overrides.end()) return it->second;
    if (name == "Horizontal") return rawHorizontal();
    if (name == "Vertical") return rawVertical();
    if (name == "Mouse X") return st().mouseDelta.x * kMouseAxisScale;
    if (name == "Mouse Y") return st().mouseDelta.y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return st().wheel * kWheelAxisScale;
    // The insert succeeds only the first time a name is seen, which limits the warning to once per
    // name.
    if (st().warnedAxes.insert(std::string(name)).second)
        Log::warning("Input: axis \"" + std::string(name) + "\" is not set up");
    return 0.0f;
}

float Input::getAxis(std::string_view name) {
    // Only the two key axes have a smoothed value; overrides and all other names fall through to
    // getAxisRaw().
    if (!st().overrides.contains(name)) {
        if (name == "Horizontal") return st().horizontal;
        if (name == "Vertical") return st().vertical;
    }
    return getAxisRaw(name);
}

void Input::setAxisOverride(std::string_view name, float value) {
    st().overrides.insert_or_assign(std::string(name), value);
}

// The smoothed axes keep following the keys during an override, so clearing it returns to their
// current value, not to an old one.
void Input::clearAxisOverride(std::string_view name) {
    if (auto it = st().overrides.find(name); it != st().overrides.end()) st().overrides.erase(it);
}

glm::ivec2 Input::screenSize() {
    return st().screen;
}
void Input::setScreenSize(int width, int height) {
    // Keeps both sides at 1 or more, so dividing by the size cannot divide by zero.
    st().screen = {std::max(width, 1), std::max(height, 1)};
}

const std::string& Input::inputString() {
    return st().text;
}

// True means the name was known and the press was queued; getKey() does not show it before the
// next beginFrame().
bool Input::injectKeyDown(std::string_view name) {
    auto code = scancodeFromName(name);
    if (code) queue(Queued::KeyDown, *code);
    return code.has_value();
}

bool Input::injectKeyUp(std::string_view name) {
    auto code = scancodeFromName(name);
    if (code) queue(Queued::KeyUp, *code);
    return code.has_value();
}

void Input::injectKeyDown(KeyCode key) {
    if (validKey(static_cast<int>(key))) queue(Queued::KeyDown, static_cast<int>(key));
}
void Input::injectKeyUp(KeyCode key) {
    if (validKey(static_cast<int>(key))) queue(Queued::KeyUp, static_cast<int>(key));
}
// Unlike a real click, this queues no move, so call injectMouseMove() first to choose where touch
// 0 begins.
void Input::injectMouseButtonDown(int button) {
    if (validButton(button)) queue(Queued::ButtonDown, button, {}, 0.0f, true);
}
void Input::injectMouseButtonUp(int button) {
    if (validButton(button)) queue(Queued::ButtonUp, button, {}, 0.0f, true);
}
// The position is already in bottom-left coordinates and is not flipped as SDL's are.
void Input::injectMouseMove(glm::vec2 position) {
    queue(Queued::MouseMove, 0, position, 0.0f, true);
}
void Input::injectMouseWheel(float notches) {
    queue(Queued::Wheel, 0, {}, notches);
}
// The id is used as given, without newFingerId(), so a begin for an id whose touch is still in
// progress is ignored.
void Input::beginTouch(int fingerId, glm::vec2 position) {
    queue(Queued::TouchBegin, fingerId, position);
}
void Input::moveTouch(int fingerId, glm::vec2 position) {
    queue(Queued::TouchMove, fingerId, position);
}
// Queues no move, so the touch ends where it last was.
void Input::endTouch(int fingerId, bool cancelled) {
    queue(Queued::TouchEnd, fingerId, {}, 0.0f, cancelled);
}
void Input::injectText(std::string_view text) {
    queue(Queued::Text, 0, {}, 0.0f, false, std::string(text));
}

} // namespace engine
