#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanBone.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
struct DrivenValue;
class Transform;

// Plays a controller's state machines on its object and the objects below it (the bones of a character
// rig, a window's rect transform and graphic). Every frame, after the after-frame entry points, it
// advances by the frame's game time times `speed` (0 holds the pose), takes the transitions whose
// conditions hold, cross-fades, poses its objects, applies target matching, then calls onAnimatorIK on
// the behaviours of its object (for each layer with an IK pass) and solves the goals they set.
//
// Parameters are set by name or by hash (stringToHash); a name the controller does not have is
// reported once in the log and otherwise ignored. A trigger stays set until a transition that tests it
// is taken (which clears it) or it is reset. Switching the object off and on again starts the controller
// afresh (default states, default parameter values).
class Animator : public Component {
public:
    AnimatorControllerRef controller;
    float speed = 1.0f;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    static int stringToHash(std::string_view name) { return animatorHash(name); }

    // The controller now playing (null for none). A swap keeps the values of the parameters that both
    // controllers have (same name and type) and starts the new controller's default states.
    const AnimatorController* runtimeController() const { return controller_.get(); }
    void setController(const AnimatorControllerRef& ref);
    bool setController(const std::string& path); // false (and a logged error) if the file is bad

    // Parameters.
    void setBool(std::string_view name, bool value);
    void setBool(int hash, bool value);
    bool getBool(std::string_view name) const;
    bool getBool(int hash) const;
    void setFloat(std::string_view name, float value);
    void setFloat(int hash, float value);
    float getFloat(std::string_view name) const;
    float getFloat(int hash) const;
    void setInteger(std::string_view name, int value);
    void setInteger(int hash, int value);
    int getInteger(std::string_view name) const;
    int getInteger(int hash) const;
    void setTrigger(std::string_view name);
    void setTrigger(int hash);
    void resetTrigger(std::string_view name);
    void resetTrigger(int hash);
    bool hasParameter(std::string_view name) const;

    // States.
    struct StateInfo {
        std::string name; // empty when there is no such state (no controller, no transition)
        int nameHash = 0;
        float normalizedTime = 0.0f; // 0 at the start; the whole part counts the loops played
        float length = 0.0f;         // seconds of one loop at speed 1
        bool loop = false;
        bool isName(std::string_view n) const { return name == n; }
    };
    // During a cross-fade the current state is the one faded from, the next the one faded to.
    StateInfo currentStateInfo(int layer = 0) const;
    StateInfo nextStateInfo(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    // Plays a state at once from the given normalised time (its start by default).
    void play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    // Fades from what plays now to the state over `seconds` (of the animator's time), the state starting
    // at `normalizedOffset`. Fading to the state already faded to does nothing; fading to the state that
    // plays starts it again.
    void crossFade(std::string_view state, float seconds, int layer = 0, float normalizedOffset = 0.0f);
    int layerCount() const { return static_cast<int>(layers_.size()); }
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // Inverse kinematics: goals in world space with weights 0..1, kept until changed. Set them in
    // onAnimatorIK; they act on the rig's limbs right after it.
    void setIKPosition(AvatarIKGoal goal, const glm::vec3& position);
    void setIKRotation(AvatarIKGoal goal, const glm::quat& rotation);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    glm::vec3 ikPosition(AvatarIKGoal goal) const;
    glm::quat ikRotation(AvatarIKGoal goal) const;
    float ikPositionWeight(AvatarIKGoal goal) const;
    float ikRotationWeight(AvatarIKGoal goal) const;
    void setLookAtPosition(const glm::vec3& position);
    // weight overall; body and head shares; eyes kept for callers (a rig has none); clamp 0 (free) to
    // 1 (no turn at all) limits the turn to 180 x (1 - clamp) degrees.
    void setLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    float lookAtWeight() const { return lookWeight_; }

    // The rig's bone of that name below this object, or null.
    Transform* boneTransform(HumanBone bone) const;

    // Moves the body root (this object) so that `target` (the root itself, or a limb end) arrives at
    // `position` and `rotation` at normalised time `endTime` of the current state on layer 0, by the
    // mask's weights, gliding there from `startTime` on. Ignored when that time has passed (for a
    // looping state it waits for the next loop). A new call replaces a running match.
    void matchTarget(const glm::vec3& position, const glm::quat& rotation, AvatarTarget target,
                     const MatchTargetWeightMask& mask, float startTime, float endTime);
    bool isMatchingTarget() const { return match_.active; }
    // Stops a running match, with `complete` after putting the target where it was going.
    void interruptMatchTarget(bool complete = true);

    // Finds the objects the controller moves again (after bones were added or replaced below it); their
    // rest values are kept.
    void rebind() { bound_ = false; }

    // One frame (the animation system calls it).
    void evaluate(float dt);

private:
    struct Param {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = 0;
        float norm = 0.0f; // normalised time of `state`
        int next = -1;
        float nextNorm = 0.0f;
        float fade = 0.0f;
        float fadeDuration = 0.0f;
        bool fromSnapshot = false; // fading from a frozen pose (an interrupted fade)
        float weight = 1.0f;
    };
    struct Faded {
        Ref<Component> component;
        const DrivenValue* alpha = nullptr;
        float rest = 1.0f; // its own alpha
    };
    struct Target {
        Ref<Object> object;
        Ref<Component> component;           // the component with its channel's value (a rect transform's
        const DrivenValue* value = nullptr; // position or size, a graphic's alpha)
        glm::vec4 rest{0.0f};
        std::vector<Faded> group; // a group alpha's graphics
    };
    struct Goal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct Match {
        bool active = false;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        AvatarTarget target = AvatarTarget::Root;
        MatchTargetWeightMask mask;
        float start = 0.0f, end = 1.0f;
        int state = -1;
        float lastNorm = 0.0f;
    };

    void use(std::shared_ptr<const AnimatorController> next);
    void resetStates();
    void bind();
    Object* resolve(const std::string& path) const;
    // The parameter of that hash and type, or null (reported once).
    Param* param(int hash, std::string_view name, AnimatorController::ParamType type);
    const Param* param(int hash, std::string_view name, AnimatorController::ParamType type) const;
    float stateLength(int layer, int state) const;
    float stateSpeed(int layer, int state) const;
    bool conditionsHold(const AnimatorController::Transition& t) const;
    void takeTransition(int layer, const AnimatorController::Transition& t);
    void startFade(int layer, int state, float seconds, float offset);
    void advance(int layer, float dt);
    void sampleState(int layer, int state, float norm, std::vector<glm::vec4>& out);
    void sampleClip(int clip, float norm, std::vector<glm::vec4>& out);
    void mix(std::vector<glm::vec4>& a, const std::vector<glm::vec4>& b, float w,
             const std::vector<char>* only);
    void writePose();
    void applyMatch(bool snap = false);
    void runInverseKinematics();
    int stateIndex(int layer, std::string_view name) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Param> params_;
    std::vector<LayerRun> layers_;
    bool bound_ = false;
    std::vector<Target> targets_;                   // one per controller binding
    std::vector<std::vector<char>> layerMoves_;     // per layer: the bindings it may override
    std::vector<std::vector<glm::vec4>> layerPose_; // per layer, the last pose
    std::vector<std::vector<glm::vec4>> snapshots_; // per layer, a frozen pose to fade from
    std::vector<glm::vec4> pose_, scratch_, scratch2_;
    struct Rest {
        Ref<Object> object;
        int channel;
        glm::vec4 value;
    };
    std::vector<Rest> rests_; // rest values seen, kept across controller swaps
    struct BoneRest {
        Ref<Object> bone;
        glm::quat rotation;
    };
    std::vector<BoneRest> looseBones_; // humanoid bones no clip moves: back to rest before each IK pass
    Ref<Object> bones_[kHumanBoneCount];
    Goal goals_[4];
    glm::vec3 lookPosition_{0.0f};
    float lookWeight_ = 0.0f, lookBody_ = 0.0f, lookHead_ = 1.0f, lookEyes_ = 0.0f, lookClamp_ = 0.5f;
    Match match_;
    mutable std::vector<int> warned_;
    bool enabledBefore_ = false;
};

} // namespace engine
