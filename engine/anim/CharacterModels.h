#pragma once
#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/geometry/Model.h"

#include <string>

namespace engine {

// What a humanoid wears on its head.
enum class Headwear { None, Hair, LongHair, Cap, Helmet, Beanie, Headband, Mohawk };

// The looks of a humanoid character: colours of its skin, hair and clothes and a few cuts, so the
// roster's characters can be told apart at a glance.
struct HumanoidLook {
    Color skin{0.95f, 0.76f, 0.6f};
    Color hair{0.25f, 0.16f, 0.1f};
    Color shirt{0.15f, 0.45f, 0.9f};
    Color trousers{0.2f, 0.2f, 0.28f};
    Color shoes{0.1f, 0.1f, 0.1f};
    Color accent{0.95f, 0.8f, 0.15f}; // caps, helmets, bands, gloves, the shirt's stripe
    Headwear headwear = Headwear::Hair;
    bool longSleeves = false;
    bool shorts = false;
    bool gloves = false;
    bool stripe = false; // a band of the accent colour across the chest
    float build = 1.0f;  // girth of body and limbs (0.8 slim to 1.3 broad)
};

// The looks of a bird.
struct BirdLook {
    Color feathers{0.35f, 0.35f, 0.4f};
    Color belly{0.85f, 0.85f, 0.8f};
    Color wings{0.3f, 0.3f, 0.35f};
    Color beak{0.95f, 0.6f, 0.1f};
};

// The looks of a dog.
struct DogLook {
    Color fur{0.62f, 0.42f, 0.22f};
    Color muzzle{0.9f, 0.82f, 0.7f};
    Color collar{0.8f, 0.1f, 0.1f};
};

// The composed models of the game's rigged characters: a tree of pivots named as the rig's bones
// (HumanBone for humanoids; "Body", "Head", "LeftWing", "LeftWingTip", "RightWing", "RightWingTip", "Tail"
// for birds; "Body", "Neck", "Head", "Tail" and "{Front,Rear}{Left,Right}Leg" with their "...Lower" parts
// for dogs) with the shapes of the body hanging from them. A pivot's rest placement is its bone's.
class CharacterModels {
public:
    // About 1.85 tall, standing on y = 0, facing +Z, its left at -X.
    static Model humanoid(const HumanoidLook& look);
    // About 0.6 long, centred on its body, facing +Z, wings spread along X.
    static Model bird(const BirdLook& look);
    // About 0.9 long and 0.65 tall at the head, standing on y = 0, facing +Z.
    static Model dog(const DogLook& look);
    // Whether a part is a bone pivot (it has no shape of its own).
    static bool isBone(const Model::Part& part) { return part.shape == Primitive::None; }
    // Whether a humanoid's part (by name) is in its shirt's colour: belly, torso, sleeves and, with long
    // sleeves, the forearms.
    static bool isShirt(const std::string& partName, const HumanoidLook& look);
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::Headwear, "None", "Hair", "LongHair", "Cap", "Helmet", "Beanie", "Headband",
                  "Mohawk");
