#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator;
class CharacterRig;
class AnimatorController;
class AnimationClipSet;

// Evaluates an engine's animators and keeps the animation files read so far.
class AnimationSystem {
public:
    AnimationSystem();
    ~AnimationSystem();

    // Step 5 of the frame, after the after-frame entry points: every live animator advances its state
    // machines by the frame's game time times its speed, poses its objects, applies target matching and
    // runs its inverse-kinematics pass; then the character rigs show their bones' poses.
    void evaluate(float dt);

    // A controller or clip file under the game's assets, read once; throws SceneError naming the file
    // and the field.
    std::shared_ptr<const AnimatorController> controller(const std::string& path);
    std::shared_ptr<const AnimationClipSet> clipSet(const std::string& path);

    // The live animators and rigs (enabled, on active objects), in the order they came alive.
    void add(Animator* animator);
    void remove(Animator* animator);
    void add(CharacterRig* rig);
    void remove(CharacterRig* rig);
    const std::vector<Animator*>& animators() const { return animators_; }

private:
    std::vector<Animator*> animators_;
    std::vector<CharacterRig*> rigs_;
    std::vector<Animator*> evaluating_;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::map<std::string, std::shared_ptr<const AnimationClipSet>> clipSets_;
};

} // namespace engine
