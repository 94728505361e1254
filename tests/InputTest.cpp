#include "engine/input/Input.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using engine::Input;
using engine::KeyCode;
using engine::Log;
using engine::Touch;
using engine::TouchPhase;

namespace {

// Seconds per input frame. The smoothed axis test depends on it: at 3 units a second an axis moves
// 0.3 a frame.
constexpr float kDt = 0.1f;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // A new engine: no key held, nothing queued, no override.
    void fresh() {
        // The old engine must go before the next is built; assigning over it directly would
        // construct the new one while the old still lives.
        engine_.reset();
        engine::EngineOptions o;
        // The screen size the position checks count on: SDL's fractions are scaled by 800 and 600,
        // and y is flipped against 600.
        o.screenWidth = 800;
        o.screenHeight = 600;
        engine_ = std::make_unique<engine::Engine>(o);
    }
    // Advances the input alone; no engine loop, scene or script runs in these tests.
    static void frame() { Input::beginFrame(kDt); }
    std::unique_ptr<engine::Engine> engine_;
};

struct KeyEdges {
    bool held, down, up;
};

// Uses EXPECT for all three, so one failure still shows the state of the other two; `when` names
// the frame in the message.
void expectEdges(KeyCode key, KeyEdges want, const char* when) {
    EXPECT_EQ(Input::getKey(key), want.held) << when;
    EXPECT_EQ(Input::getKeyDown(key), want.down) << when;
    EXPECT_EQ(Input::getKeyUp(key), want.up) << when;
}

TEST_F(InputTest, KeyDownAndUpEachLastOneFrame) {
    ASSERT_TRUE(Input::injectKeyDown("Space"));
    expectEdges(KeyCode::Space, {false, false, false}, "queued, before the frame");
    frame();
    expectEdges(KeyCode::Space, {true, true, false}, "first frame");
    frame();
    expectEdges(KeyCode::Space, {true, false, false}, "held");
    ASSERT_TRUE(Input::injectKeyUp("Space"));
    frame();
    expectEdges(KeyCode::Space, {false, false, true}, "released");
    frame();
    expectEdges(KeyCode::Space, {false, false, false}, "after");
}

// The first frame takes E's press and stops at its release, because applying both would hide the
// tap. The second frame applies the rest of the queue: E's release, then W's press.
TEST_F(InputTest, TapWithinOneFrameIsSeenOverTwoFrames) {
    Input::injectKeyDown(KeyCode::E);
    Input::injectKeyUp(KeyCode::E);
    Input::injectKeyDown(KeyCode::W);
    frame();
    expectEdges(KeyCode::E, {true, true, false}, "press frame");
    // Input after the held-back release waits with it, so order is kept.
    expectEdges(KeyCode::W, {false, false, false}, "press frame");
    frame();
    expectEdges(KeyCode::E, {false, false, true}, "release frame");
    expectEdges(KeyCode::W, {true, true, false}, "release frame");
}

TEST_F(InputTest, KeyNamesAreSdlNames) {
    const std::pair<const char*, KeyCode> cases[] = {
        {"Space", KeyCode::Space},
        {"Left Ctrl", KeyCode::LeftControl},
        {"left shift", KeyCode::LeftShift},
        {"Left Alt", KeyCode::LeftAlt},
        {"E", KeyCode::E},
        {"W", KeyCode::W},
        {"S", KeyCode::S},
        {"Escape", KeyCode::Escape},
        {"AC Back", KeyCode::Escape},
        {"Up", KeyCode::UpArrow},
        {"Left", KeyCode::LeftArrow},
        {"Return", KeyCode::Return},
        {"Backspace", KeyCode::Backspace},
        {"0", KeyCode::Digit0},
    };
    for (auto [name, key] : cases)
        EXPECT_EQ(Input::keyFromName(name), key) << name;

    // The failed injection and the direct lookup leave one log line each, hence the count of 2:
    // this warning is not limited to one per name.
    EXPECT_FALSE(Input::injectKeyDown("Hyper Key"));
    EXPECT_EQ(Input::keyFromName("Hyper Key"), std::nullopt);
    EXPECT_EQ(Log::count("unknown key name \"Hyper Key\""), 2);
}

// The event is zeroed first, so fields not set here hold 0; a nonzero `repeat` marks the presses
// the system sends while a key stays down.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

TEST_F(InputTest, SdlKeyEventsIgnoreRepeatsAndMapBackToEscape) {
    Input::handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    Input::handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_AC_BACK));
    Input::handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
    frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Escape));
    Input::handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, 1));
    frame();
    EXPECT_TRUE(Input::getKey(KeyCode::LeftShift));
    EXPECT_FALSE(Input::getKeyDown(KeyCode::LeftShift)) << "a key repeat is no new press";
}

// One frame of a touch script: what to do before the frame, then the one touch expected (or none).
struct TouchStep {
    // May be null, for a frame in which nothing new is put in.
    std::function<void()> act;
    std::optional<Touch> want;
};

// Runs the steps in order, one input frame each, so a step's expected delta is measured from the
// step before it. Frames are numbered from 1 in failure messages.
void runTouchSteps(const std::vector<TouchStep>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        if (steps[i].act) steps[i].act();
        Input::beginFrame(kDt);
        if (!steps[i].want) {
            EXPECT_EQ(Input::touchCount(), 0);
            continue;
        }
        // A wrong count leaves this helper, since the touch read below would mean nothing. ASSERT
        // returns from this function only, so the calling test goes on with its later checks.
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch& want = *steps[i].want;
        Touch got = Input::getTouch(0);
        EXPECT_EQ(got.fingerId, want.fingerId);
        EXPECT_EQ(got.phase, want.phase);
        EXPECT_EQ(got.position, want.position);
        EXPECT_EQ(got.deltaPosition, want.deltaPosition);
    }
}

TEST_F(InputTest, MouseStandsInForTouchZero) {
    runTouchSteps({
        {[] {
             Input::injectMouseMove({10, 20});
             Input::injectMouseButtonDown(0);
         },
         Touch{0, {10, 20}, {0, 0}, TouchPhase::Began}},
        {nullptr, Touch{0, {10, 20}, {0, 0}, TouchPhase::Stationary}},
        {[] {
             // Two moves in one frame merge into one: the delta runs from the last frame's {10,
             // 20} to {15, 24}, giving {5, 4}, and {12, 20} is not seen.
             Input::injectMouseMove({12, 20});
             Input::injectMouseMove({15, 24});
         },
         Touch{0, {15, 24}, {5, 4}, TouchPhase::Moved}},
        {nullptr, Touch{0, {15, 24}, {0, 0}, TouchPhase::Stationary}},
        {[] { Input::injectMouseButtonUp(0); }, Touch{0, {15, 24}, {0, 0}, TouchPhase::Ended}},
        {nullptr, std::nullopt},
        {[] {
             Input::injectMouseMove({30, 30});
         },
         std::nullopt}, // moving without the button is no touch
        {[] {
             // Only button 0 stands in for a touch; the others still register as buttons, as the
             // checks after the script show.
             Input::injectMouseButtonDown(1);
             Input::injectMouseButtonDown(2);
         },
         std::nullopt},
    });
    // No frame has begun since the last step, so button 1 is still in its press frame here.
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_TRUE(Input::getMouseButton(2));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 30));
}

// Injected touches keep the finger id they are given, here 3 and 4. A lift, cancelled or not, is
// reported for one frame at the last position with no delta, and the touch is gone in the next.
TEST_F(InputTest, InjectedTouchPhases) {
    runTouchSteps({
        {[] {
             Input::beginTouch(3, {100, 100});
         },
         Touch{3, {100, 100}, {0, 0}, TouchPhase::Began}},
        {[] {
             Input::moveTouch(3, {90, 130});
         },
         Touch{3, {90, 130}, {-10, 30}, TouchPhase::Moved}},
        {[] { Input::endTouch(3, true); }, Touch{3, {90, 130}, {0, 0}, TouchPhase::Cancelled}},
        {nullptr, std::nullopt},
        // A touch that begins and ends before one frame still shows its beginning.
        {[] {
             Input::beginTouch(4, {5, 5});
             Input::endTouch(4);
         },
         Touch{4, {5, 5}, {0, 0}, TouchPhase::Began}},
        {nullptr, Touch{4, {5, 5}, {0, 0}, TouchPhase::Ended}},
        {nullptr, std::nullopt},
    });
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downward.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(InputTest, SdlFingersGetSmallIdsAndScreenPositions) {
    // x is 0.25 * 800 = 200 and y is (1 - 0.5) * 600 = 300; the second finger lands at 0.5 * 800 =
    // 400 and (1 - 0.25) * 600 = 450.
    Input::handleEvent(fingerEvent(SDL_FINGERDOWN, 1001, 0.25f, 0.5f));
    Input::handleEvent(fingerEvent(SDL_FINGERDOWN, 1002, 0.5f, 0.25f));
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(200, 300));
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    EXPECT_EQ(Input::getTouch(1).position, glm::vec2(400, 450)) << "origin at the bottom left";

    // The lift comes at a new x, 0.375 * 800 = 300, without a motion event before it.
    Input::handleEvent(fingerEvent(SDL_FINGERUP, 1001, 0.375f, 0.5f));
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(300, 300)) << "the lift's own position";
    // The frame that reported the lift has passed, so id 0 can be given out again. The new finger
    // sits at index 1 with id 0: an index into the touches is not a finger id.
    Input::handleEvent(fingerEvent(SDL_FINGERDOWN, 1003, 0.0f, 0.0f));
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).fingerId, 0) << "a lifted finger's id is free again";
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
}

// x and y are window pixels from the top left, so y = 20 reads back as 600 - 20 = 580. `which`
// tells a real mouse from the one SDL derives from touches.
SDL_Event mouseButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST_F(InputTest, SdlMouseEvents) {
    Input::handleEvent(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20));
    frame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 580));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);

    // Mouse events that SDL makes from a finger press the button but make no second touch.
    Input::handleEvent(mouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 20));
    frame();
    // SDL's right button is Input's button 1. The frame before this one reported the left button's
    // touch as ended, so no touch is left over to be counted.
    Input::handleEvent(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 0);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2.0f;
    // Flipped means the sign is reversed: 2 notches at 0.1 each give -0.2 instead of 0.2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Input::handleEvent(wheel);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), -0.2f);
}

struct AxisCase {
    std::vector<KeyCode> held;
    float horizontal, vertical;
};

// Opposite keys cancel even across the two sets, as A with the right arrow gives 0, and two keys
// for the same way do not add up: A with the left arrow is -1, not -2.
TEST_F(InputTest, RawAxesFromArrowsAndLetters) {
    const AxisCase cases[] = {
        {{KeyCode::D}, 1, 0},
        {{KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::A, KeyCode::RightArrow}, 0, 0},
        {{KeyCode::A, KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::UpArrow}, 0, 1},
        {{KeyCode::S}, 0, -1},
        {{KeyCode::W, KeyCode::DownArrow, KeyCode::D}, 1, 0},
    };
    for (const AxisCase& c : cases) {
        // Keys stay held until released, so without a new engine D from the first case would
        // cancel the left arrow of the second.
        fresh();
        for (KeyCode key : c.held)
            Input::injectKeyDown(key);
        frame();
        EXPECT_EQ(Input::getAxisRaw("Horizontal"), c.horizontal) << "case " << (&c - cases);
        EXPECT_EQ(Input::getAxisRaw("Vertical"), c.vertical) << "case " << (&c - cases);
    }
}

TEST_F(InputTest, SmoothedAxisMovesAtThreeUnitsASecondAndSnapsOnReversal) {
    Input::injectKeyDown(KeyCode::D);
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        frame();
        seen.push_back(Input::getAxis("Horizontal"));
    }
    Input::injectKeyUp(KeyCode::D);
    frame();
    seen.push_back(Input::getAxis("Horizontal"));
    Input::injectKeyDown(KeyCode::A);
    frame();
    seen.push_back(Input::getAxis("Horizontal"));
    // Three steps of 0.3 reach 0.9 and the fourth is clamped to 1. Releasing D eases back to 0.7.
    // Pressing A drops the value to 0 before stepping, which gives -0.3; without that snap it
    // would be 0.4.
    const std::vector<float> want = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f, 0.7f, -0.3f};
    ASSERT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(seen[i], want[i], 1e-5f) << "frame " << i + 1;
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
}

TEST_F(InputTest, OverridesReplaceAxesUntilCleared) {
    Input::injectKeyDown(KeyCode::D);
    frame();
    // Takes effect without a new frame and reaches the smoothed and the raw reading alike,
    // although D is held.
    Input::setAxisOverride("Horizontal", -0.5f);
    Input::setAxisOverride("Joystick", 0.25f); // any name may be overridden
    EXPECT_EQ(Input::getAxis("Horizontal"), -0.5f);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), -0.5f);
    EXPECT_EQ(Input::getAxis("Joystick"), 0.25f);
    Input::clearAxisOverride("Horizontal");
    Input::clearAxisOverride("Joystick");
    // D was held all along, so the raw axis returns to 1 as soon as the override is gone.
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);

    EXPECT_EQ(Input::getAxis("Joystick"), 0.0f);
    EXPECT_EQ(Input::getAxisRaw("Joystick"), 0.0f);
    EXPECT_EQ(Log::count("axis \"Joystick\" is not set up"), 1) << "warned once per name";
}

TEST_F(InputTest, MouseAxesAreThisFramesMovement) {
    // Puts the pointer at a known place first, so the next frame's movement is measured from {100,
    // 100}.
    Input::injectMouseMove({100, 100});
    frame();
    Input::injectMouseMove({110, 100});
    Input::injectMouseMove({120, 90});
    Input::injectMouseWheel(1.0f);
    Input::injectMouseWheel(1.0f);
    frame();
    // The whole frame's movement counts, at 0.1 per pixel: (120 - 100) * 0.1 = 2 across and (90 -
    // 100) * 0.1 = -1 down. The two wheel notches add up to 0.2 in the same way.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse ScrollWheel"), 0.2f);
    // With no new movement these axes fall to 0 at once; they do not ease out as the key axes do.
    frame();
    EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::getAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, TextScreenSizeAndBadTouchIndex) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "a");
    // Injected text and SDL text share one order of arrival, so "An" and then "a" read as "Ana".
    Input::injectText("An");
    Input::handleEvent(text);
    frame();
    EXPECT_EQ(Input::inputString(), "Ana");
    frame();
    EXPECT_EQ(Input::inputString(), "");

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1024;
    resize.window.data2 = 768;
    Input::handleEvent(resize);
    EXPECT_EQ(Input::screenSize(), glm::ivec2(1024, 768));

    // An index past the end yields a touch with finger id 0 and a log line rather than a crash, so
    // callers should check touchCount first.
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_TRUE(Log::contains("index 0 out of range (0 touches)"));
}

} // namespace
