/*
 * Gives the engine tests components whose effects can be read back. Recorder turns its entry
 * points and ops into journal lines or changes in its count, while Holder only carries data.
 * SceneHopper and KeptService act on scene loading. Each fields() passes a quoted name with a
 * reference to the member, so the engine sees that name and not the C++ one.
 */
#pragma once
// Small components the engine tests place in scenes and build in code.
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Ops.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

// Every entry point appends "<label>.<entry>" to one shared journal.
inline std::vector<std::string>& journal() {
    // A static local in an inline function is one object for the whole program, so all test
    // sources share this vector. Entries pile up until a caller clears them.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public engine::Behaviour {
public:
    std::string label = "r";
    int count = 0;
    void fields(engine::Fields& f) override {
        f("label", label);
        f("count", count);
    }
    void ops(engine::Ops& o) override {
        o("Tick", &Recorder::Tick);
        o("Add", &Recorder::Add);
    }
    void Tick() {
        ++count;
        journal().push_back(label + ".Tick");
    }
    // Unlike Tick, this leaves no journal entry; only count shows that it ran.
    void Add(int n) { count += n; }
    void awake() override { journal().push_back(label + ".awake"); }
    void onEnable() override { journal().push_back(label + ".enable"); }
    void onDisable() override { journal().push_back(label + ".disable"); }
    void start() override { journal().push_back(label + ".start"); }
    void update() override { journal().push_back(label + ".update"); }
    void lateUpdate() override { journal().push_back(label + ".late"); }
    void fixedUpdate() override { journal().push_back(label + ".fixed"); }
    void onDestroy() override { journal().push_back(label + ".destroy"); }
};

// A component with no frame entry point, holding fields of every kind.
enum class Mood { Calm, Angry, Sleepy };
ENGINE_ENUM_NAMES(Mood, "Calm", "Angry", "Sleepy");

struct Tuning {
    float speed = 0;
    std::vector<int> steps;
    // Not an override: Tuning is a plain struct, reached through Holder's tunings list, so it
    // shows fields nested inside another object's fields.
    void fields(engine::Fields& f) {
        f("speed", speed);
        f("steps", steps);
    }
};

class Holder : public engine::Behaviour {
public:
    int i = 0;
    float x = 0;
    bool flag = false;
    std::string text;
    glm::vec3 v{0};
    // glm takes w first, so this is the identity rotation.
    glm::quat q{1, 0, 0, 0};
    engine::Color colour;
    Mood mood = Mood::Calm;
    std::vector<std::string> names;
    std::vector<Tuning> tunings;
    engine::Ref<engine::Object> other;
    engine::Ref<Recorder> recorder;
    engine::BoundEvent onPress;
    engine::TemplateRef prefab;
    void fields(engine::Fields& f) override {
        f("i", i);
        f("x", x);
        f("flag", flag);
        f("text", text);
        f("v", v);
        f("q", q);
        f("colour", colour);
        f("mood", mood);
        f("names", names);
        f("tunings", tunings);
        f("other", other);
        f("recorder", recorder);
        f("onPress", onPress);
        f("prefab", prefab);
    }
};

// Loads another scene when it starts.
class SceneHopper : public engine::Behaviour {
public:
    std::string target;
    void fields(engine::Fields& f) override { f("target", target); }
    void start() override;
};

// Keeps the first instance across scene loads and destroys later copies, as the game's services do.
class KeptService : public engine::Behaviour {
public:
    static inline engine::Ref<KeptService> instance;
    int serial = 0;
    void fields(engine::Fields& f) override { f("serial", serial); }
    void awake() override {
        // The first instance to wake finds the reference empty, stores itself and survives scene
        // loads. A later copy finds it set and destroys its own object, leaving instance
        // unchanged.
        if (!instance) {
            instance = this;
            engine::Object::dontDestroyOnLoad(&object());
        } else {
            engine::Object::destroy(&object());
        }
    }
};
