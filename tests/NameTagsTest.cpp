#include "EngineFixture.h"

#include "Scripts/NameTags.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

namespace {

// Two rivals' tags on a canvas, under a camera at the origin looking along +Z, at a phone's two shapes.
class NameTagsTest : public EngineFixture, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    Camera* camera = nullptr;
    Object* canvas = nullptr;
    NameTags* tags = nullptr;
    Object* runners[2] = {};
    Object* tag[2] = {};

    void SetUp() override {
        EngineFixture::SetUp();
        Input::setScreenSize(GetParam().x, GetParam().y);
        Object* cam = Object::create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->addComponent<Camera>();
        canvas = Object::create("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>();
        Object* layer = Object::create("NameTags", canvas);
        layer->addComponent<RectTransform>()->stretch();
        tags = layer->addComponent<NameTags>();
        for (int i = 0; i < 2; ++i) {
            runners[i] = Object::create("Rival" + std::to_string(i + 1));
            runners[i]->transform().setPosition({0.0f, 0.0f, 10.0f});
            tags->runners.emplace_back(runners[i]);
            tag[i] = Object::create(runners[i]->name, layer);
            tag[i]->addComponent<RectTransform>()->sizeDelta = {84, 34};
            tag[i]->addComponent<Image>();
            Object* label = Object::create("Label", tag[i]);
            label->addComponent<RectTransform>()->stretch();
            label->addComponent<Text>()->text = i == 0 ? "Zoe" : "Leo";
        }
        runners[1]->setActive(false);
    }
    // A widget of the interface, placed in screen pixels from the bottom-left corner.
    Object* widget(UiRect r) {
        Object* w = Object::create("Widget", canvas);
        auto* rt = w->addComponent<RectTransform>();
        const float s = canvas->getComponent<Canvas>()->scaleFactor();
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
        rt->anchoredPosition = glm::vec2(r.x, r.y) / s;
        rt->sizeDelta = glm::vec2(r.width, r.height) / s;
        w->addComponent<Image>();
        return w;
    }
    glm::vec3 head(int i) const {
        return camera->worldToScreenPoint(runners[i]->transform().position() +
                                          glm::vec3(0, tags->headHeight, 0));
    }
    static UiRect at(Object* o) { return o->getComponent<RectTransform>()->screenRect(); }
    float scale() const { return canvas->getComponent<Canvas>()->scaleFactor(); }
};

TEST_P(NameTagsTest, ATagSitsJustAboveItsRivalsHeadWhereNothingElseIs) {
    frames(1);
    ASSERT_TRUE(tag[0]->activeSelf());
    const UiRect r = at(tag[0]);
    EXPECT_NEAR(r.center().x, head(0).x, 0.5f);
    EXPECT_NEAR(r.y, head(0).y + tags->gap * scale(), 0.5f);
    EXPECT_NEAR(r.width, 84.0f * scale(), 0.01f);
    EXPECT_FALSE(tag[1]->activeSelf()) << "its rival is switched off";

    // It follows the rival across the screen.
    runners[0]->transform().setPosition({2.0f, -1.0f, 12.0f});
    frames(1);
    EXPECT_NEAR(at(tag[0]).center().x, head(0).x, 0.5f);
    EXPECT_NEAR(at(tag[0]).y, head(0).y + tags->gap * scale(), 0.5f);
}

TEST_P(NameTagsTest, ATagDropsBelowAWidgetOrANearerTagAndHidesWhereItWouldDropTooFar) {
    frames(1);
    const UiRect clear = at(tag[0]);
    // A box of the interface over the tag's place: the tag goes just below it.
    Object* box = widget({clear.x - 20, clear.y - 20, clear.width + 40, 40});
    frames(1);
    ASSERT_TRUE(tag[0]->activeSelf());
    EXPECT_NEAR(at(tag[0]).y + at(tag[0]).height, at(box).y, 0.5f);

    // A rival farther off behind the first: its tag goes below the nearer one's, and hides once that
    // would drop it more than maxDrop below its place.
    box->setActive(false);
    runners[1]->setActive(true);
    runners[1]->transform().setPosition({0.0f, 0.1f, 10.5f});
    frames(1);
    ASSERT_TRUE(tag[0]->activeSelf());
    ASSERT_TRUE(tag[1]->activeSelf());
    EXPECT_NEAR(at(tag[0]).y, head(0).y + tags->gap * scale(), 0.5f) << "the nearer keeps its place";
    EXPECT_NEAR(at(tag[1]).y + at(tag[1]).height, at(tag[0]).y, 0.5f);
    box->setActive(true);
    frames(1);
    EXPECT_TRUE(tag[0]->activeSelf());
    EXPECT_FALSE(tag[1]->activeSelf());
    // A shade over the whole screen is not in the way.
    box->setActive(false);
    widget({0, 0, static_cast<float>(GetParam().x), static_cast<float>(GetParam().y)});
    frames(1);
    EXPECT_TRUE(tag[1]->activeSelf());
}

TEST_P(NameTagsTest, ATagHidesWithItsRivalOffTheScreenOrWithoutAName) {
    const struct {
        const char* why;
        glm::vec3 position;
        const char* name;
    } cases[] = {{"behind the camera", {0, 0, -5}, "Zoe"},
                 {"off the side of the screen", {40, 0, 10}, "Zoe"},
                 {"no name yet", {0, 0, 10}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        runners[0]->transform().setPosition({0, 0, 10});
        tag[0]->findChild("Label")->getComponent<Text>()->text = "Zoe";
        frames(1);
        ASSERT_TRUE(tag[0]->activeSelf());
        runners[0]->transform().setPosition(c.position);
        tag[0]->findChild("Label")->getComponent<Text>()->text = c.name;
        frames(1);
        EXPECT_FALSE(tag[0]->activeSelf());
    }
}

// The widgets in the way are seen as they are in each frame: one that comes, moves, fades, empties or
// is switched off after the first frame counts from the next one, on its own canvas too.
TEST_P(NameTagsTest, WhatIsInTheWayIsSeenAsItIsEachFrame) {
    frames(1);
    const UiRect clear = at(tag[0]);
    const UiRect over{clear.x - 20, clear.y - 20, clear.width + 40, 40};
    const struct {
        const char* why;
        bool inTheWay;
        void (*change)(Object& widget, const UiRect& over, float scale);
    } cases[] = {
        {"moved over the tag's place", true,
         [](Object& w, const UiRect& r, float s) {
             w.getComponent<RectTransform>()->anchoredPosition = glm::vec2(r.x, r.y) / s;
         }},
        {"faded out", false,
         [](Object& w, const UiRect&, float) { w.getComponent<Image>()->color.a = 0.0f; }},
        {"its picture switched off", false,
         [](Object& w, const UiRect&, float) { w.getComponent<Image>()->setEnabled(false); }},
        {"a label without words", false,
         [](Object& w, const UiRect&, float) {
             Object::destroy(w.getComponent<Image>());
             w.addComponent<Text>();
         }},
        {"a label with words", true,
         [](Object& w, const UiRect&, float) {
             Object::destroy(w.getComponent<Image>());
             w.addComponent<Text>()->text = "3rd";
         }},
        {"on a canvas of its own", true,
         [](Object& w, const UiRect&, float) {
             Object* own = Object::create("Readout");
             own->addComponent<Canvas>()->sortingOrder = 1;
             own->addComponent<RectTransform>();
             w.setParent(own, false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Placed over the tag unless the change moves it there.
        Object* w = widget(std::string(c.why) == "moved over the tag's place"
                               ? UiRect{over.x, over.y + 300, over.width, over.height}
                               : over);
        frames(1);
        c.change(*w, over, scale());
        frames(2);
        ASSERT_TRUE(tag[0]->activeSelf());
        EXPECT_EQ(at(tag[0]).y < clear.y - 0.5f, c.inTheWay);
        Object::destroy(w->parent() == canvas ? w : w->parent());
        frames(2); // gone at the end of the first
        EXPECT_NEAR(at(tag[0]).y, clear.y, 0.5f) << "back at its place once the widget is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, NameTagsTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
