#include "EngineFixture.h"
#include "TestComponents.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"

using namespace engine;

namespace {
class UiTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneManager::loadSceneNow("Widgets");
        frames(1);
    }
    // Clicks are read from the count of the Recorder on the Canvas object, so a test can tell
    // whether a button's action really ran.
    int clicks() { return Object::find("Canvas")->getComponent<Recorder>()->count; }
    UiRect screenRectOf(const char* path) {
        return Object::find(path)->getComponent<RectTransform>()->screenRect();
    }
};
} // namespace

TEST_F(UiTest, CanvasScalesFromItsReferenceResolution) {
    struct Case {
        int w, h;
        float scale;
    };
    // match 0.5 blends the width and height ratios in log space.
    for (Case c : {Case{1280, 720, 1.0f}, Case{2560, 1440, 2.0f},
                   Case{720, 1280, std::sqrt((720.f / 1280) * (1280.f / 720))}}) {
        // In portrait the ratios to 1280x720 are 0.5625 and about 1.78. An even blend in log space
        // is the square root of their product, which is 1, so the scale stays 1 although the shape
        // changed.
        Input::setScreenSize(c.w, c.h);
        EXPECT_NEAR(Object::find("Canvas")->getComponent<Canvas>()->scaleFactor(), c.scale, 1e-4)
            << c.w << "x" << c.h;
        // A corner-anchored widget stays in its corner at every size.
        const UiRect r = screenRectOf("Canvas/Corner");
        EXPECT_NEAR(r.x + r.width, c.w, 1e-2);
        EXPECT_NEAR(r.y + r.height, c.h, 1e-2);
        EXPECT_NEAR(r.width, 100 * c.scale, 1e-2);
    }
}

TEST_F(UiTest, PressesReachOnlyUncoveredInteractableButtons) {
    EXPECT_EQ(UiEvents::pressAsTouch("Canvas/Play"), "");
    // Lets the simulated touch run its course before the click is counted.
    frames(3);
    EXPECT_EQ(clicks(), 1);
    EXPECT_NE(UiEvents::pressAsTouch("Canvas/Locked").find("not interactable"), std::string::npos);
    EXPECT_NE(UiEvents::pressAsTouch("Canvas/Covered").find("covered by \"Canvas/Cover\""),
              std::string::npos);
    EXPECT_NE(UiEvents::pressAsTouch("Canvas/Nowhere").find("no object"), std::string::npos);
    Object::find("Canvas/Play")->setActive(false);
    EXPECT_NE(UiEvents::pressAsTouch("Canvas/Play").find("switched off"), std::string::npos);

    // Real touches: the covered and locked buttons swallow touches without clicking.
    for (const char* path : {"Canvas/Covered", "Canvas/Locked"}) {
        const glm::vec2 c = screenRectOf(path).center();
        Input::beginTouch(1, c);
        frames(1);
        Input::endTouch(1);
        frames(1);
    }
    // Still the single click from the first press; the two touches added none.
    EXPECT_EQ(clicks(), 1);
}

TEST_F(UiTest, ATouchThatLeavesTheButtonDoesNotClick) {
    const UiRect r = screenRectOf("Canvas/Play");
    Input::beginTouch(1, r.center());
    frames(1);
    // Moves 50 units outside the button's corner, so the release happens off the button.
    Input::moveTouch(1, {r.x - 50, r.y - 50});
    frames(1);
    Input::endTouch(1);
    frames(2);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(UiTest, InputFieldKeepsToItsCharacterLimit) {
    EXPECT_EQ(UiEvents::typeInto("Canvas/Name", "Alexandra"), "");
    auto* field = Object::find("Canvas/Name")->getComponent<InputField>();
    // The nine letters typed are cut to the first five, and the child Text shows the same result.
    EXPECT_EQ(field->text(), "Alexa");
    EXPECT_EQ(Object::find("Canvas/Name/Shown")->getComponent<Text>()->text, "Alexa");
    // Each of these letters takes two bytes in UTF-8, so a limit of five bytes would cut one in
    // half.
    field->setText("ÅÅÅÅÅÅ"); // counted in characters, not bytes
    EXPECT_EQ(field->text(), "ÅÅÅÅÅ");
}

TEST_F(UiTest, JoystickAxesFollowTheDragAndTheNamedAxes) {
    auto* stick = Object::find("Canvas/Stick")->getComponent<Joystick>();
    const UiRect r = screenRectOf("Canvas/Stick");
    Input::beginTouch(2, r.center());
    frames(1);
    Input::moveTouch(2, r.center() + glm::vec2(r.width, 0)); // beyond the rim: clamped to 1
    frames(1);
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4);
    // Half the height is full deflection, so a quarter of the height gives 0.5. Downwards is
    // negative.
    Input::moveTouch(2, r.center() + glm::vec2(0, -r.height * 0.25f));
    frames(1);
    EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-3);
    Input::endTouch(2);
    frames(1);
    // Letting go returns the stick to exactly zero, so the next reading can only come from the
    // override.
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    Input::setAxisOverride("Horizontal", -1.0f); // a script's axis steers it too
    EXPECT_EQ(stick->Horizontal(), -1.0f);
}

// Pushed as far as it goes, by a finger past the rim or by two keys at once, the knob stays inside its
// ring.
TEST_F(UiTest, JoystickKnobStaysInsideItsRing) {
    const UiRect ring = screenRectOf("Canvas/Stick");
    auto knobInside = [&] {
        frames(1);
        const UiRect knob = screenRectOf("Canvas/Stick/Knob");
        const float reach = glm::length(knob.center() - ring.center()) + knob.width * 0.5f;
        EXPECT_LE(reach, ring.width * 0.5f + 0.01f);
        EXPECT_GT(reach, ring.width * 0.5f - 1.0f) << "pushed all the way";
    };
    Input::beginTouch(2, ring.center());
    frames(1);
    Input::moveTouch(2, ring.center() + glm::vec2(ring.width, ring.height));
    knobInside();
    Input::endTouch(2);
    frames(1);
    Input::setAxisOverride("Horizontal", 1.0f);
    Input::setAxisOverride("Vertical", -1.0f);
    knobInside();
}
