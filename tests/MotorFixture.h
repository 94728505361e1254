/*
 * Builds characters and scenery for the motor tests from JSON through the engine's template
 * loader, so fields and "@" references are read as they are from scene files. character() puts the
 * body, capsule, motor, states and shared values into one tree, box() and floor() give it
 * something to stand on and run into, and hold() and stateOf() drive it and read it back. The
 * "@Hero/..." references are paths by name, so the names and nesting built here must agree with
 * them.
 */
#pragma once
#include "EngineFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorState.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Characters of the character-controller package on a floor, built from JSON as scene files give them,
// over the game's assets (its layers: 8 "ClimbableWalls"; its animation controllers).
class MotorFixture : public EngineFixture {
protected:
    using json = nlohmann::json;
    std::filesystem::path assetsDir() const override { return PARKOUR_ASSETS_DIR; }

    // The engine must be running before the floor can be spawned, so the base goes first.
    void SetUp() override {
        EngineFixture::SetUp();
        floor();
    }

    static engine::Object* spawn(const json& spec) {
        return engine::Template::fromJson(spec, "test")->instantiate();
    }
    // `at` is the centre of the box and `size` its full edge lengths, not half of them.
    static engine::Object* box(const std::string& name, glm::vec3 at, glm::vec3 size, int layer = 0,
                               bool trigger = false) {
        return spawn(
            {{"name", name},
             {"layer", layer},
             {"position", {at.x, at.y, at.z}},
             {"components",
              {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}, {"isTrigger", trigger}}}}});
    }
    // Centred at y -0.5 and 1 high, its top lies at y 0, so a character's height above the floor
    // is simply its y.
    static void floor() { box("Floor", {0, -0.5f, 0}, {80, 1, 80}); }

    // The package's own states, as the game's characters list them.
    static json baseStates() {
        // The fall state refers to a value below "Hero", so this list only works inside a
        // character of that name with its "Values" child.
        return json::array({
            {{"type", "IdleState"}, {"ID", "Idle"}, {"Priority", 1}},
            {{"type", "LocomotionState"}, {"ID", "Locomotion"}, {"Priority", 2}, {"Speed", 6}},
            {{"type", "FallState"},
             {"ID", "Fall"},
             {"Priority", 3},
             {"AirSpeed", 4},
             {"AirMovement", "@Hero/Values/AirMovement"}},
            {{"type", "JumpState"},
             {"ID", "Jump"},
             {"Priority", 4},
             {"Input", "Jump"},
             {"JumpHeight", 1.5},
             {"AirSpeed", 6},
             {"AirControl", 3}},
            {{"type", "SlideState"},
             {"ID", "Slide"},
             {"Priority", 5},
             {"Input", "Slide"},
             {"StartsWhere", "OnGround"}},
            {{"type", "ClimbState"}, {"ID", "Climb"}, {"Priority", 6}, {"ExitInput", "Jump"}},
        });
    }
    // A character named "Hero" with the base states and `more` components (further states, modes)
    // on a child "States", its shared floats on a child "Values".
    static engine::Object* character(glm::vec3 at = glm::vec3(0.0f), const json& more = json::array(),
                                     const json& motorFields = json::object()) {
        json states = baseStates();
        for (const json& c : more)
            states.push_back(c);
        json motor = {{"type", "CharacterMotor"},
                      {"AirControl", "@Hero/Values/AirControl"},
                      {"GravityPower", "@Hero/Values/GravityPower"}};
        // Fields given by the test replace those of the same name and add the rest, such as
        // "Tags". The merge is shallow: a nested object is replaced as a whole.
        motor.update(motorFields);
        // The child's name is the last part of the "@Hero/Values/..." path that refers to it.
        const auto value = [](const char* name, float v) {
            return json{{"name", name}, {"components", {{{"type", "SharedFloat"}, {"Value", v}}}}};
        };
        json components = json::array();
        components.push_back({{"type", "Rigidbody"}, {"mass", 60}, {"sleepThreshold", 0}});
        // The centre at half the height, 1.8 / 2 = 0.9, puts the capsule's bottom at the object's
        // origin, so y 0 means standing on the floor. Without friction, contact with floor and
        // walls does not slow the character.
        components.push_back({{"type", "CapsuleCollider"},
                              {"radius", 0.35},
                              {"height", 1.8},
                              {"center", {0, 0.9, 0}},
                              {"material", {{"friction", 0}}}});
        components.push_back(motor);
        components.push_back({{"type", "CoreObject"}});
        json children = json::array();
        children.push_back({{"name", "States"}, {"components", states}});
        children.push_back(
            {{"name", "Values"},
             {"children", {value("AirMovement", 4), value("AirControl", 2), value("GravityPower", 1)}}});
        return spawn({{"name", "Hero"},
                      {"tag", "Animal"},
                      {"position", {at.x, at.y, at.z}},
                      {"components", components},
                      {"children", children}});
    }
    static engine::CharacterMotor* motorOf(engine::Object* o) {
        return o->getComponent<engine::CharacterMotor>();
    }
    // The object must have a motor, as the result of motorOf is not checked.
    static std::string stateOf(engine::Object* o) { return motorOf(o)->activeStateID().name(); }
    // Holds the movement axes for `seconds` (a MotorInput would set them every frame).
    void hold(engine::Object* o, glm::vec2 axis, double seconds) {
        // The axis stays set after the return, so the character keeps moving until a further call
        // sets it to zero.
        motorOf(o)->SetInputAxis(axis);
        runFor(seconds);
    }
};
