#include "engine/anim/CharacterRig.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Systems.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

ENGINE_COMPONENT(CharacterRig);

namespace {
// Holds a reference, so reading fields through it fills the rig's own look. The keys land flat in
// the component's data because fields() is called directly instead of being nested under a key.
struct LookFields {
    HumanoidLook& l;
    void fields(Fields& f) {
        f("skin", l.skin);
        f("hair", l.hair);
        f("shirt", l.shirt);
        f("trousers", l.trousers);
        f("shoes", l.shoes);
        f("accent", l.accent);
        f("headwear", l.headwear);
        f("longSleeves", l.longSleeves);
        f("shorts", l.shorts);
        f("gloves", l.gloves);
        f("stripe", l.stripe);
        f("build", l.build);
    }
};
} // namespace

void CharacterRig::fields(Fields& f) {
    f("body", body);
    f("shirtMaterial", shirtMaterial);
    // The looks sit beside the body: a humanoid's and a bird's colours by their own names.
    LookFields humanoid{look};
    humanoid.fields(f);
    f("feathers", birdLook.feathers);
    f("belly", birdLook.belly);
    f("wings", birdLook.wings);
    f("beak", birdLook.beak);
    f("fur", dogLook.fur);
    f("muzzle", dogLook.muzzle);
    f("collar", dogLook.collar);
    // Checked only while reading, and both ends are allowed. Build multiplies widths and joint
    // offsets, so zero would flatten the body and a negative value would swap its sides.
    if (f.reading() && (look.build < 0.5f || look.build > 2.0f)) f.fail("build must be 0.5 to 2");
}

void CharacterRig::awake() {
    build();
}

void CharacterRig::onEnable() {
    Systems::get<AnimationSystem>().add(this);
}

void CharacterRig::onDisable() {
    Systems::get<AnimationSystem>().remove(this);
}

void CharacterRig::build() {
    MeshRenderer* renderer = getComponent<MeshRenderer>();
    if (!renderer) renderer = object().addComponent<MeshRenderer>();
    switch (body) {
    case RigBody::Humanoid:
        renderer->setModel(CharacterModels::humanoid(look));
        break;
    case RigBody::Bird:
        renderer->setModel(CharacterModels::bird(birdLook));
        break;
    case RigBody::Dog:
        renderer->setModel(CharacterModels::dog(dogLook));
        break;
    }
    renderer_.reset(renderer);
    Model* model = renderer->model();
    // The shirt's parts follow the shirt material: found by name, since a bare chest (a shirt in the
    // skin's colour) must not take the face and arms along when it is painted.
    shirtParts_.clear();
    if (body == RigBody::Humanoid)
        for (size_t i = 0; i < model->parts.size(); ++i)
            if (CharacterModels::isShirt(model->parts[i].name, look))
                shirtParts_.push_back(static_cast<int>(i));

    // One object per pivot, under its parent pivot's object: found by name when the object has it.
    bones_.clear();
    std::vector<Object*> objectOfPart(model->parts.size(), nullptr);
    for (size_t i = 0; i < model->parts.size(); ++i) {
        const Model::Part& part = model->parts[i];
        if (!CharacterModels::isBone(part)) continue;
        Object* parent = part.parent < 0 ? &object() : objectOfPart[static_cast<size_t>(part.parent)];
        if (!parent) continue;
        Object* boneObject = nullptr;
        for (size_t c = 0; c < parent->childCount() && !boneObject; ++c)
            if (parent->child(c)->name == part.name) boneObject = parent->child(c);
        if (!boneObject) boneObject = Object::create(part.name, parent);
        Transform& t = boneObject->transform();
        t.setLocalPosition(part.position);
        t.setLocalRotation(part.rotation);
        t.setLocalScale(part.scale);
        objectOfPart[i] = boneObject;
        bones_.emplace_back(Ref<Object>(boneObject), static_cast<int>(i));
    }
}

// Compares the objects' current names, so a renamed bone is no longer found under its old one.
// Bones whose object is gone are skipped.
Transform* CharacterRig::bone(std::string_view name) const {
    for (auto& [b, part] : bones_)
        if (Object* o = b.get(); o && o->name == name) return &o->transform();
    return nullptr;
}

void CharacterRig::showPose() {
    MeshRenderer* renderer = renderer_.get();
    if (!renderer) return;
    Model* model = renderer->model();
    if (!model) return;
    for (auto& [b, part] : bones_) {
        Object* o = b.get();
        if (!o || part >= static_cast<int>(model->parts.size())) continue;
        Model::Part& p = model->parts[static_cast<size_t>(part)];
        const Transform& t = o->transform();
        p.position = t.localPosition();
        p.rotation = t.localRotation();
        p.scale = t.localScale();
    }
    if (shirtMaterial)
        for (int part : shirtParts_)
            if (part < static_cast<int>(model->parts.size()))
                model->parts[static_cast<size_t>(part)].colour = shirtMaterial->color.vec();
}

} // namespace engine
