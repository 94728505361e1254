#pragma once
#include "engine/anim/CharacterModels.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/render/SharedMaterial.h"

#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class MeshRenderer;
class Transform;

enum class RigBody { Humanoid, Bird, Dog };

// A rigged character: when created it gives its object a skeleton of child objects, one per bone of
// its body (HumanBone for humanoids, see CharacterModels for birds and dogs), placed at their rest pose,
// and a composed model drawn by the object's MeshRenderer (added when missing). Bones already present (a
// template may name "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand" to hang a trail on it) are
// kept with their children. Every frame after animation the model shows the bones' poses, whoever
// moved them (an animator, inverse kinematics, ragdoll bodies, game code).
class CharacterRig : public Component {
public:
    RigBody body = RigBody::Humanoid;
    HumanoidLook look;
    BirdLook birdLook;
    DogLook dogLook;
    // A shared material whose colour the shirt takes (a customisation repaints every rig naming it).
    MaterialRef shirtMaterial;

    void fields(Fields& f) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // The bone of that name, or null.
    Transform* bone(std::string_view name) const;
    size_t boneCount() const { return bones_.size(); }
    // Copies the bones' local placements into the model (the animation system calls it each frame).
    void showPose();

private:
    void build();
    Ref<MeshRenderer> renderer_;
    std::vector<std::pair<Ref<Object>, int>> bones_; // bone object, its model pivot
    std::vector<int> shirtParts_;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::RigBody, "Humanoid", "Bird", "Dog");
