#pragma once
#include "engine/anim/AnimationClip.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClipSet;
class Fields;

// The hash by which animator parameters and states can be named (a 32-bit FNV-1a of the name).
int animatorHash(std::string_view name);

// An animator's state machines as data (a JSON file under the game's assets): parameters, and layers of
// states with their clips and the transitions between them.
//
//   {"clips": ["Animation/Humanoid.clips.json"],
//    "parameters": {"Grounded": {"type": "Bool", "default": true}, "Jump": "Trigger", "Speed": "Float"},
//    "layers": [{"name": "Base", "defaultState": "Idle", "states": {
//        "Idle": {"clip": "Idle", "transitions": [{"to": "Run", "when": [["Speed", ">", 0.1]]}]},
//        "Move": {"blend": "Speed", "motions": [[0, "Walk"], [1, "Run"]], "speed": 1.2},
//        "Land": {"clip": "Land", "transitions": [{"to": "Idle", "exitTime": 0.9, "duration": 0.2}]}},
//      "anyState": [{"to": "Jump", "when": [["Jump"]], "duration": 0.05}]}]}
//
// A condition is [trigger], [bool] (true), [bool, true|false] or [number, ">"|"<"|"=="|"!=", value].
// A transition fires when all its conditions hold and, with an "exitTime" (normalised), when the state's
// time passes that point of a loop; it cross-fades over "duration" seconds and starts its state at the
// normalised "offset". Any-state transitions are tried first, and never to the state already playing
// unless "canTransitionToSelf". A layer's "mask" lists the objects it moves (all when absent); layers
// after the first override it by their weight.
class AnimatorController {
public:
    enum class ParamType { Float, Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        int hash = 0;
        ParamType type = ParamType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    enum class Op { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        int parameter = 0;
        Op op = Op::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int to = 0;
        std::vector<Condition> conditions;
        float duration = 0.1f; // seconds
        float offset = 0.0f;   // normalised start time of the destination
        bool hasExitTime = false;
        float exitTime = 1.0f;
        bool canTransitionToSelf = false;
    };
    struct Motion {
        int clip = 0; // index into clips()
        float threshold = 0.0f;
    };
    struct State {
        std::string name;
        int hash = 0;
        std::vector<Motion> motions; // none: an empty state that holds the rest pose
        int blendParameter = -1;     // a float parameter for more than one motion
        float speed = 1.0f;
        int speedParameter = -1; // a float parameter that multiplies the speed
        std::vector<Transition> transitions;
    };
    struct Layer {
        std::string name;
        float weight = 1.0f;
        bool ikPass = false;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyState;
        std::vector<std::string> mask;
    };
    // One thing the controller's clips move.
    struct Binding {
        std::string path;
        AnimChannel channel = AnimChannel::Rotation;
    };

    using ClipSetLoader = std::function<std::shared_ptr<const AnimationClipSet>(const std::string& path)>;
    // Throws SceneError naming the file and the field (an unknown state, parameter or clip among them).
    static std::shared_ptr<const AnimatorController>
    fromJson(const nlohmann::json& doc, const std::string& file, const ClipSetLoader& loadClips);

    const std::string& file() const { return file_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Layer>& layers() const { return layers_; }
    const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }
    const std::vector<Binding>& bindings() const { return bindings_; }
    // For clip c, the binding of each of its tracks.
    const std::vector<int>& trackBindings(int clip) const {
        return trackBindings_[static_cast<size_t>(clip)];
    }

    int findParameter(int hash) const; // -1 when none
    int findState(int layer, int hash) const;

private:
    class Reader; // reads a controller file, piece by piece
    std::string file_;
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<int>> trackBindings_;
};

// A field that names a controller file ("Animation/Runner.controller.json"), loaded when read.
struct AnimatorControllerRef {
    std::string path;
    std::shared_ptr<const AnimatorController> controller;
    explicit operator bool() const { return static_cast<bool>(controller); }
};
void read(Fields& f, const nlohmann::json& j, AnimatorControllerRef& v);
void write(nlohmann::json& j, const AnimatorControllerRef& v);

} // namespace engine
