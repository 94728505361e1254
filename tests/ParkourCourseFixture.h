#pragma once
#include "EngineFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include <string>

// A small course built in code for the keyboard parkour characters, over the game's own layers and
// animation data: a floor, boxes for obstacles, keys held and released between frames.
class ParkourCourseFixture : public EngineFixture {
protected:
    std::filesystem::path assetsDir() const override { return PARKOUR_ASSETS_DIR; }

    static constexpr int kIgnoreRaycast = 2; // the characters' layer: their own probes pass them

    // A box standing on the floor (its bottom at `bottom`), centred on x and z.
    static engine::Object* box(const std::string& name, glm::vec3 centreOnFloor, glm::vec3 size,
                               float bottom = 0.0f, const std::string& layer = "Default") {
        engine::Object* o = engine::Object::create(name);
        o->setLayer(engine::LayerMask::nameToLayer(layer));
        o->transform().setLocalPosition(centreOnFloor + glm::vec3(0.0f, bottom + size.y * 0.5f, 0.0f));
        o->addComponent<engine::BoxCollider>()->setSize(size);
        return o;
    }
    // A floor of 60 x 200 whose top is at height 0, around the origin.
    static engine::Object* floor() { return box("Floor", {0, -1, 50}, {60, 1, 200}); }
    static engine::Object* climbable(const std::string& name, glm::vec3 at, glm::vec3 size) {
        return box(name, at, size, 0.0f, "ClimbableWalls");
    }
    static engine::LayerMask courseLayers() {
        return engine::LayerMask::getMask({"Default", "ClimbableWalls"});
    }

    static void hold(engine::KeyCode key) { engine::Input::injectKeyDown(key); }
    static void release(engine::KeyCode key) { engine::Input::injectKeyUp(key); }
    static void animate(engine::Object& o, const std::string& controller) {
        auto* a = o.addComponent<engine::Animator>();
        ASSERT_TRUE(a->setController(controller));
    }
};
