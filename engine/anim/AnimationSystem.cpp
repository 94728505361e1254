/*
 * Evaluates the registered animators, then lets the rigs show their pose, and loads the clip and
 * controller files. Animators and rigs are held as plain pointers and not owned, so each must be
 * removed before it is destroyed. Files are parsed at the first request and kept by path, so later
 * requests share the same object.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationClipSet.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

AnimationSystem::AnimationSystem() = default;
AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::evaluate(float dt) {
    // Inverse-kinematics entry points may switch animators on or off: walk a copy, skipping those that
    // stopped being live on the way.
    evaluating_ = animators_;
    // If A, B and C were copied and A removes B, B is no longer in the live list and is skipped.
    // Only the pointer is compared, so a removed animator is not touched. One added meanwhile
    // waits for the next call.
    for (Animator* a : evaluating_)
        if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) a->evaluate(dt);
    // Comes after the last animator, so no rig shows its pose while an animator has yet to run.
    for (CharacterRig* rig : rigs_)
        rig->showPose();
}

namespace {
// Animation files are named relative to the assets folder, and stay inside it.
std::filesystem::path assetFile(const std::string& path) {
    bool safe = !path.empty() && path.front() != '/';
    // Compares whole path parts: "a/../b" is refused, while a file called "a..b" passes.
    for (auto& part : std::filesystem::path(path))
        safe = safe && part != "..";
    if (!safe) throw SceneError(path + ": an animation file is named relative to the assets folder");
    return SceneManager::assetsDir() / path;
}
// A second registration is ignored; otherwise an animator would be evaluated twice with the same
// dt and run at double speed.
template <class T> void addUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T> void removeFrom(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

void AnimationSystem::add(Animator* animator) {
    addUnique(animators_, animator);
}
void AnimationSystem::remove(Animator* animator) {
    removeFrom(animators_, animator);
}
void AnimationSystem::add(CharacterRig* rig) {
    addUnique(rigs_, rig);
}
void AnimationSystem::remove(CharacterRig* rig) {
    removeFrom(rigs_, rig);
}

std::shared_ptr<const AnimationClipSet> AnimationSystem::clipSet(const std::string& path) {
    if (auto it = clipSets_.find(path); it != clipSets_.end()) return it->second;
    // A bad path or damaged file throws before anything is stored, so the next request tries
    // again.
    const std::filesystem::path file = assetFile(path);
    auto set = AnimationClipSet::fromJson(SceneLoader::parseFile(file), path);
    clipSets_[path] = set;
    return set;
}

std::shared_ptr<const AnimatorController> AnimationSystem::controller(const std::string& path) {
    if (auto it = controllers_.find(path); it != controllers_.end()) return it->second;
    const std::filesystem::path file = assetFile(path);
    // Clip files are looked up through the same cache, so controllers that name the same file
    // share its clips.
    auto c = AnimatorController::fromJson(SceneLoader::parseFile(file), path,
                                          [this](const std::string& p) { return clipSet(p); });
    controllers_[path] = c;
    return c;
}

} // namespace engine
