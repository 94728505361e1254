#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Transform;

// Inverse kinematics on a rig's transforms.
class LimbSolver {
public:
    // Turns a two-bone limb (upper > lower > end, e.g. upper arm, forearm, hand) so that its end moves
    // `weight` of the way to `target`, as far as the limb reaches. The limb bends in the plane it is bent
    // in now, or toward `pole` (a world direction) when it is straight.
    static void solveTwoBone(Transform& upper, Transform& lower, Transform& end, const glm::vec3& target,
                             const glm::vec3& pole, float weight);

    // Turns `bone` so that its +Z axis points `weight` of the way toward `point`, by at most maxDegrees.
    static void lookAt(Transform& bone, const glm::vec3& point, float weight, float maxDegrees);
};

} // namespace engine
