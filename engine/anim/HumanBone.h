#pragma once
#include "engine/core/EnumNames.h"

#include <glm/glm.hpp>
#include <string_view>

namespace engine {

// The bones of a humanoid rig. Each is a child object of the character named as below, in this tree:
// Hips > Spine > Chest > Neck > Head; Chest > {Left,Right}UpperArm > LowerArm > Hand;
// Hips > {Left,Right}UpperLeg > LowerLeg > Foot. Left is the character's left (-X); at rest every bone
// has no rotation, the arms and legs hang straight down and the character faces +Z.
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};
constexpr int kHumanBoneCount = 17;

// The ends of the limbs that inverse kinematics places.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// What target matching puts on its target: the body root (the animator's object) or a limb end, which the
// root is moved to place.
enum class AvatarTarget { Root, Body, LeftFoot, RightFoot, LeftHand, RightHand };

// How much of each position axis and of the rotation target matching applies (0 to 1).
struct MatchTargetWeightMask {
    glm::vec3 positionXYZWeight{1.0f};
    float rotationWeight = 1.0f;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::HumanBone, "Hips", "Spine", "Chest", "Neck", "Head", "LeftUpperArm", "LeftLowerArm",
                  "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg", "LeftLowerLeg",
                  "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot");
ENGINE_ENUM_NAMES(engine::AvatarIKGoal, "LeftFoot", "RightFoot", "LeftHand", "RightHand");
ENGINE_ENUM_NAMES(engine::AvatarTarget, "Root", "Body", "LeftFoot", "RightFoot", "LeftHand", "RightHand");

namespace engine {
inline std::string_view humanBoneName(HumanBone b) {
    return EnumNames<HumanBone>::names[static_cast<int>(b)];
}
} // namespace engine
