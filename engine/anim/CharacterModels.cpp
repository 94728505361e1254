/*
 * Builds the jointed bodies of people, birds and dogs out of primitive shapes, as a flat list of
 * parts linked by parent index. Shapeless pivots form the skeleton and each visible shape is a
 * leaf under one of them, so turning a pivot carries its shapes and its child pivots along.
 * Positions are relative to the parent pivot. The part names are a contract: the rig finds or
 * creates objects by pivot name, and shirt painting picks shapes by name.
 */
#include "engine/anim/CharacterModels.h"

#include "engine/anim/HumanBone.h"
#include "engine/core/Maths.h"

#include <string>

namespace engine {

namespace {

// Appends one part and returns its index, which callers pass as the parent of later parts. A
// parent therefore always stands before its children in the list, and code that walks the parts
// once from the front can rely on it. A parent of -1 marks the root.
int add(Model& m, const std::string& name, int parent, Primitive shape, const glm::vec3& position,
        const glm::vec3& scale, const Color& colour, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    Model::Part p;
    p.name = name;
    p.parent = parent;
    p.shape = shape;
    p.position = position;
    p.rotation = rotation;
    p.scale = scale;
    p.colour = colour.vec();
    m.parts.push_back(p);
    return static_cast<int>(m.parts.size()) - 1;
}
// A pivot has no shape, which is how isBone tells it from the body's shapes. Its unit scale and
// lack of rotation leave the sizes and directions of whatever hangs from it unchanged.
int bone(Model& m, const std::string& name, int parent, const glm::vec3& position) {
    return add(m, name, parent, Primitive::None, position, glm::vec3(1.0f), Color::white());
}

const Color kEye{0.06f, 0.06f, 0.08f};
const Color kVisor{0.15f, 0.2f, 0.28f};

// Everything here hangs from the head pivot, so it follows the head without bones of its own. The
// choices replace one another: a helmet, beanie or mohawk comes without the "Hair" part, while the
// cap and headband add theirs over it.
void headwear(Model& m, int head, const HumanoidLook& l) {
    const Color hair = l.hair, acc = l.accent;
    switch (l.headwear) {
    case Headwear::None:
        break;
    case Headwear::Hair:
        add(m, "Hair", head, Primitive::Sphere, {0, 0.18f, -0.015f}, {0.27f, 0.2f, 0.28f}, hair);
        break;
    case Headwear::LongHair:
        add(m, "Hair", head, Primitive::Sphere, {0, 0.18f, -0.015f}, {0.27f, 0.2f, 0.28f}, hair);
        add(m, "HairBack", head, Primitive::Box, {0, 0.04f, -0.1f}, {0.25f, 0.3f, 0.08f}, hair);
        break;
    case Headwear::Cap:
        add(m, "Hair", head, Primitive::Sphere, {0, 0.16f, -0.02f}, {0.26f, 0.18f, 0.27f}, hair);
        add(m, "Cap", head, Primitive::Sphere, {0, 0.21f, 0}, {0.27f, 0.15f, 0.28f}, acc);
        add(m, "CapPeak", head, Primitive::Box, {0, 0.2f, 0.15f}, {0.2f, 0.02f, 0.13f}, acc);
        break;
    case Headwear::Helmet:
        add(m, "Helmet", head, Primitive::Sphere, {0, 0.16f, -0.005f}, {0.32f, 0.32f, 0.33f}, acc);
        add(m, "Visor", head, Primitive::Box, {0, 0.15f, 0.14f}, {0.22f, 0.08f, 0.04f}, kVisor);
        break;
    case Headwear::Beanie:
        add(m, "Beanie", head, Primitive::Sphere, {0, 0.2f, -0.01f}, {0.28f, 0.19f, 0.29f}, acc);
        add(m, "Bobble", head, Primitive::Sphere, {0, 0.31f, -0.01f}, glm::vec3(0.07f), Color::white());
        break;
    case Headwear::Headband:
        add(m, "Hair", head, Primitive::Sphere, {0, 0.18f, -0.015f}, {0.27f, 0.2f, 0.28f}, hair);
        add(m, "Headband", head, Primitive::Cylinder, {0, 0.18f, 0}, {0.275f, 0.018f, 0.285f}, acc);
        break;
    case Headwear::Mohawk:
        add(m, "Mohawk", head, Primitive::Box, {0, 0.28f, -0.02f}, {0.05f, 0.09f, 0.24f}, hair);
        break;
    }
}

} // namespace

Model CharacterModels::humanoid(const HumanoidLook& l) {
    Model m;
    // Build widens the trunk and limbs and moves the shoulders and hips outwards, but no height or
    // limb length uses it. Characters of different builds thus share joint heights and can play
    // the same poses. At 1.3 a shoulder sits 0.286 from the middle instead of 0.22. Head, hands
    // and shoes keep their size.
    const float b = l.build;
    // These colours reach only the forearms and the shins. The upper arm is in the shirt's colour
    // and the thigh in the trousers' colour whatever the cut, so short sleeves end at the elbow
    // and shorts at the knee.
    const Color limbArm = l.longSleeves ? l.shirt : l.skin;
    const Color limbLeg = l.shorts ? l.skin : l.trousers;
    const Color hand = l.gloves ? l.accent : l.skin;
    auto name = [](HumanBone h) { return std::string(humanBoneName(h)); };

    // Root of the tree, and the height everything else is measured from. Going up, the spine is at
    // 1.05, the chest at 1.25, the neck at 1.52 and the head at 1.59. Changing one offset moves
    // all that hangs above or below it.
    const int hips = bone(m, name(HumanBone::Hips), -1, {0, 0.95f, 0});
    add(m, "Pelvis", hips, Primitive::Box, {0, -0.01f, 0}, {0.34f * b, 0.18f, 0.22f * b}, l.trousers);
    const int spine = bone(m, name(HumanBone::Spine), hips, {0, 0.1f, 0});
    add(m, "Belly", spine, Primitive::Box, {0, 0.09f, 0}, {0.33f * b, 0.22f, 0.2f * b}, l.shirt);
    const int chest = bone(m, name(HumanBone::Chest), spine, {0, 0.2f, 0});
    add(m, "Torso", chest, Primitive::Box, {0, 0.12f, 0}, {0.42f * b, 0.3f, 0.24f * b}, l.shirt);
    // Slightly wider and deeper than the torso (0.425 against 0.42, 0.245 against 0.24), so the
    // band's faces lie just outside the shirt's instead of in the same plane, where the two would
    // flicker.
    if (l.stripe)
        add(m, "Stripe", chest, Primitive::Box, {0, 0.1f, 0}, {0.425f * b, 0.07f, 0.245f * b}, l.accent);
    const int neck = bone(m, name(HumanBone::Neck), chest, {0, 0.27f, 0});
    add(m, "NeckShape", neck, Primitive::Cylinder, {0, 0.03f, 0}, {0.1f, 0.05f, 0.1f}, l.skin);
    const int head = bone(m, name(HumanBone::Head), neck, {0, 0.07f, 0});
    add(m, "Face", head, Primitive::Sphere, {0, 0.13f, 0.01f}, {0.25f, 0.28f, 0.26f}, l.skin);
    for (float side : {-1.0f, 1.0f})
        add(m, side < 0 ? "LeftEye" : "RightEye", head, Primitive::Sphere, {0.055f * side, 0.15f, 0.125f},
            glm::vec3(0.04f), kEye);
    add(m, "Nose", head, Primitive::Box, {0, 0.11f, 0.14f}, {0.035f, 0.05f, 0.03f}, l.skin);
    headwear(m, head, l);

    // One pass builds an arm and a leg for each side; the sign mirrors the X offsets, with -1 for
    // the left. Each joint is the child of the one above it, so bending an elbow or knee moves all
    // that follows.
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        const HumanBone upper = left ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm;
        const HumanBone lower = left ? HumanBone::LeftLowerArm : HumanBone::RightLowerArm;
        const HumanBone handBone = left ? HumanBone::LeftHand : HumanBone::RightHand;
        const std::string s = left ? "Left" : "Right";
        const int shoulder = bone(m, name(upper), chest, {0.22f * side * b, 0.21f, 0});
        add(m, s + "Sleeve", shoulder, Primitive::Capsule, {0, -0.13f, 0}, {0.11f * b, 0.15f, 0.11f * b},
            l.shirt);
        const int elbow = bone(m, name(lower), shoulder, {0, -0.28f, 0});
        add(m, s + "Forearm", elbow, Primitive::Capsule, {0, -0.12f, 0}, {0.09f * b, 0.14f, 0.09f * b},
            limbArm);
        const int wrist = bone(m, name(handBone), elbow, {0, -0.25f, 0});
        add(m, s + "Fist", wrist, Primitive::Sphere, {0, -0.05f, 0.005f}, {0.09f, 0.11f, 0.075f}, hand);

        const HumanBone thigh = left ? HumanBone::LeftUpperLeg : HumanBone::RightUpperLeg;
        const HumanBone shin = left ? HumanBone::LeftLowerLeg : HumanBone::RightLowerLeg;
        const HumanBone foot = left ? HumanBone::LeftFoot : HumanBone::RightFoot;
        const int hip = bone(m, name(thigh), hips, {0.1f * side * b, -0.05f, 0});
        add(m, s + "Thigh", hip, Primitive::Capsule, {0, -0.2f, 0}, {0.15f * b, 0.22f, 0.15f * b},
            l.trousers);
        const int knee = bone(m, name(shin), hip, {0, -0.42f, 0});
        add(m, s + "Shin", knee, Primitive::Capsule, {0, -0.19f, 0}, {0.12f * b, 0.21f, 0.12f * b}, limbLeg);
        // The leg's offsets must add up to the hips' height: 0.95 - 0.05 - 0.42 - 0.4 puts the
        // ankle at 0.08. The shoe's centre is then at 0.045 and, being 0.08 high, its sole is at
        // 0.005, just above the ground. Lengthening a leg means raising the hips too.
        const int ankle = bone(m, name(foot), knee, {0, -0.4f, 0});
        add(m, s + "Shoe", ankle, Primitive::Box, {0, -0.035f, 0.05f}, {0.12f, 0.08f, 0.26f}, l.shoes);
    }
    return m;
}

// Compares with the names given in humanoid(), so renaming a part there must be matched here. The
// stripe is left out and keeps its accent colour when the shirt is repainted. Bare forearms are
// skin and count only with long sleeves.
bool CharacterModels::isShirt(const std::string& partName, const HumanoidLook& look) {
    return partName == "Belly" || partName == "Torso" || partName == "LeftSleeve" ||
           partName == "RightSleeve" ||
           (look.longSleeves && (partName == "LeftForearm" || partName == "RightForearm"));
}

Model CharacterModels::bird(const BirdLook& l) {
    Model m;
    const int body = bone(m, "Body", -1, {0, 0, 0});
    add(m, "BodyShape", body, Primitive::Sphere, {0, 0, 0}, {0.24f, 0.22f, 0.42f}, l.feathers);
    add(m, "BellyShape", body, Primitive::Sphere, {0, -0.04f, 0.04f}, {0.2f, 0.16f, 0.3f}, l.belly);
    // The legs are plain shapes on the body and have no pivots, so they move with it and cannot be
    // animated by themselves.
    for (float side : {-1.0f, 1.0f})
        add(m, side < 0 ? "LeftLeg" : "RightLeg", body, Primitive::Cylinder, {0.05f * side, -0.13f, 0.02f},
            {0.025f, 0.04f, 0.025f}, l.beak);
    const int head = bone(m, "Head", body, {0, 0.1f, 0.2f});
    add(m, "HeadShape", head, Primitive::Sphere, {0, 0, 0}, {0.17f, 0.17f, 0.18f}, l.feathers);
    add(m, "Beak", head, Primitive::Box, {0, -0.01f, 0.11f}, {0.06f, 0.045f, 0.1f}, l.beak,
        maths::euler({10, 0, 0}));
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "Left" : "Right";
        add(m, s + "Eye", head, Primitive::Sphere, {0.05f * side, 0.025f, 0.055f}, glm::vec3(0.04f), kEye);
        // The wing's pivot is at its root and the shape is shifted outwards by half its width, so
        // a rotation flaps it from the body rather than about its middle. The shape covers 0 to
        // 0.26 from the pivot, and the tip's pivot sits at that outer edge to fold there.
        const int wing = bone(m, s + "Wing", body, {0.1f * side, 0.04f, 0.02f});
        add(m, s + "WingShape", wing, Primitive::Box, {0.13f * side, 0, 0}, {0.26f, 0.025f, 0.22f}, l.wings);
        const int tip = bone(m, s + "WingTip", wing, {0.26f * side, 0, 0});
        add(m, s + "WingTipShape", tip, Primitive::Box, {0.1f * side, 0, -0.02f}, {0.2f, 0.02f, 0.16f},
            l.wings);
    }
    const int tail = bone(m, "Tail", body, {0, 0.03f, -0.2f});
    add(m, "TailShape", tail, Primitive::Box, {0, 0, -0.08f}, {0.13f, 0.02f, 0.16f}, l.wings,
        maths::euler({-15, 0, 0}));
    return m;
}

Model CharacterModels::dog(const DogLook& l) {
    Model m;
    // Turns a capsule's long axis from Y to Z, so the trunk lies along the dog. Scale applies
    // before this turn: in the body's {0.26, 0.34, 0.27} the middle value sets the length and the
    // last one the height.
    const glm::quat alongZ = maths::euler({90, 0, 0});
    const int body = bone(m, "Body", -1, {0, 0.42f, 0});
    add(m, "BodyShape", body, Primitive::Capsule, {0, 0, 0}, {0.26f, 0.34f, 0.27f}, l.fur, alongZ);
    add(m, "BellyShape", body, Primitive::Capsule, {0, -0.05f, 0.02f}, {0.2f, 0.26f, 0.2f}, l.muzzle, alongZ);
    const int neck = bone(m, "Neck", body, {0, 0.08f, 0.28f});
    add(m, "NeckShape", neck, Primitive::Capsule, {0, 0.06f, 0.02f}, {0.14f, 0.1f, 0.14f}, l.fur,
        maths::euler({30, 0, 0}));
    add(m, "Collar", neck, Primitive::Cylinder, {0, 0.02f, 0.01f}, {0.16f, 0.02f, 0.16f}, l.collar,
        maths::euler({30, 0, 0}));
    const int head = bone(m, "Head", neck, {0, 0.15f, 0.06f});
    add(m, "HeadShape", head, Primitive::Sphere, {0, 0.02f, 0.02f}, {0.19f, 0.18f, 0.2f}, l.fur);
    add(m, "Snout", head, Primitive::Box, {0, -0.02f, 0.14f}, {0.1f, 0.08f, 0.13f}, l.muzzle);
    add(m, "Nose", head, Primitive::Sphere, {0, 0.0f, 0.21f}, glm::vec3(0.04f), kEye);
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "Left" : "Right";
        add(m, s + "Eye", head, Primitive::Sphere, {0.05f * side, 0.05f, 0.1f}, glm::vec3(0.035f), kEye);
        // The roll takes the sign of the side so the ears lean in mirrored directions; the pitch
        // is the same for both.
        add(m, s + "Ear", head, Primitive::Box, {0.07f * side, 0.1f, -0.02f}, {0.05f, 0.09f, 0.03f}, l.fur,
            maths::euler({-10, 0, 20 * side}));
    }
    for (float z : {1.0f, -1.0f})
        for (float side : {-1.0f, 1.0f}) {
            const std::string name =
                std::string(z > 0 ? "Front" : "Rear") + (side < 0 ? "Left" : "Right") + "Leg";
            // Legs come in the order front left, front right, rear left, rear right. A pivot is
            // named like "FrontLeftLeg" and its lower half "FrontLeftLegLower", names that
            // animations depend on. From the body at 0.42 the upper pivot is at 0.37, the lower at
            // 0.19 and the paw's centre at 0.01.
            const int leg = bone(m, name, body, {0.09f * side, -0.05f, 0.23f * z});
            add(m, name + "Shape", leg, Primitive::Capsule, {0, -0.09f, 0}, {0.075f, 0.1f, 0.075f}, l.fur);
            const int lower = bone(m, name + "Lower", leg, {0, -0.18f, 0});
            add(m, name + "LowerShape", lower, Primitive::Capsule, {0, -0.09f, 0}, {0.06f, 0.1f, 0.06f},
                l.fur);
            add(m, name + "Paw", lower, Primitive::Box, {0, -0.18f, 0.02f}, {0.07f, 0.04f, 0.09f}, l.muzzle);
        }
    // The rotation is on the shape alone, so the tail's pivot rests unrotated and an animation can
    // start from zero.
    const int tail = bone(m, "Tail", body, {0, 0.07f, -0.33f});
    add(m, "TailShape", tail, Primitive::Capsule, {0, 0.07f, -0.06f}, {0.045f, 0.1f, 0.045f}, l.fur,
        maths::euler({-40, 0, 0}));
    return m;
}

} // namespace engine
