#include "EngineFixture.h"

#include "engine/anim/CharacterRig.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SharedMaterial.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

using EffectsTest = EngineFixture;

TEST_F(EffectsTest, ASharedMaterialChangesEveryRendererAndRigThatNamesIt) {
    Object* a = Object::create("A");
    Object* b = Object::create("B");
    auto* ra = a->addComponent<MeshRenderer>();
    auto* rb = b->addComponent<MeshRenderer>();
    ra->color = Color::green();
    ra->material.material = SharedMaterial::get("Water"); // from the assets' material file
    rb->material.material = SharedMaterial::get("Water");
    EXPECT_EQ(ra->surface().colour, Color(0x3A / 255.0f, 0x7B / 255.0f, 0xD5 / 255.0f).vec());
    EXPECT_EQ(ra->textureName(), "noise");
    // Scrolling the shared picture scrolls it on both; recolouring recolours both.
    SharedMaterial::get("Water")->textureOffset.x += 0.25f;
    SharedMaterial::get("Water")->color = Color::yellow();
    EXPECT_FLOAT_EQ(rb->surface().textureOffset.x, 0.75f);
    EXPECT_EQ(rb->surface().colour, Color::yellow().vec());
    EXPECT_EQ(ra->tint(), Color::yellow());
    EXPECT_EQ(SharedMaterial::get("Unlisted")->color, Color::white());
    // A renderer's own instance: scrolling it leaves the shared material and the other renderer alone.
    glm::vec2* offset = ra->textureOffsetOf("_BaseMap");
    ASSERT_NE(offset, nullptr);
    *offset += glm::vec2(0.1f, 0.0f);
    EXPECT_FLOAT_EQ(ra->surface().textureOffset.x, 0.85f);
    EXPECT_FLOAT_EQ(rb->surface().textureOffset.x, 0.75f);
    EXPECT_EQ(ra->textureName(), "noise");
    EXPECT_EQ(ra->textureOffsetOf("_BumpMap"), nullptr);

    // A rig's shirt follows its material, every frame.
    Object* runner = Object::create("Runner");
    auto* rig = runner->addComponent<CharacterRig>();
    rig->shirtMaterial.material = SharedMaterial::get("Team");
    frames(1);
    Model* model = runner->getComponent<MeshRenderer>()->model();
    const auto torso = static_cast<size_t>(model->find("Torso"));
    EXPECT_EQ(model->parts[torso].colour, Color::red().vec());
    SharedMaterial::get("Team")->color = Color::blue();
    frames(1);
    EXPECT_EQ(model->parts[torso].colour, Color::blue().vec());
    EXPECT_EQ(model->parts[static_cast<size_t>(model->find("Face"))].colour, rig->look.skin.vec());

    // A bare chest (the shirt in the skin's colour) painted: the shirt's parts take the paint, the face,
    // the arms and, with long sleeves only, the forearms keep their colours.
    for (const bool longSleeves : {false, true}) {
        SCOPED_TRACE(longSleeves);
        Object* boxer = Object::create("Boxer");
        boxer->setActive(false); // the rig is built with its look when its object comes on
        auto* bare = boxer->addComponent<CharacterRig>();
        bare->look.shirt = bare->look.skin;
        bare->look.longSleeves = longSleeves;
        bare->shirtMaterial.material = SharedMaterial::get("Team");
        boxer->setActive(true);
        frames(1);
        const Model& m = *boxer->getComponent<MeshRenderer>()->model();
        const auto colourOf = [&m](const char* part) {
            return m.parts[static_cast<size_t>(m.find(part))].colour;
        };
        for (const char* part : {"Belly", "Torso", "LeftSleeve", "RightSleeve"})
            EXPECT_EQ(colourOf(part), Color::blue().vec()) << part;
        for (const char* part : {"Face", "NeckShape", "LeftFist", "Nose"})
            EXPECT_EQ(colourOf(part), bare->look.skin.vec()) << part;
        EXPECT_EQ(colourOf("RightForearm"), (longSleeves ? Color::blue() : bare->look.skin).vec());
    }
}

TEST_F(EffectsTest, ParticleExtras) {
    Object* root = Object::create("Speed");
    auto* outer = root->addComponent<ParticleSystem>();
    auto* inner = Object::create("Sparks", root)->addComponent<ParticleSystem>();
    frames(30);
    ASSERT_TRUE(inner->isPlaying());
    ASSERT_GT(inner->particleCount(), 0);
    // Stopped with its children and cleared: the child system too.
    outer->stopWithChildren(true);
    EXPECT_FALSE(outer->isEmitting());
    EXPECT_FALSE(inner->isEmitting());
    EXPECT_EQ(inner->particleCount(), 0);

    // A burst's count set at run time: the first burst, at time 0.
    outer->emissionRate = 0.0f;
    outer->setBurst(0, 0.0f, 33);
    outer->play();
    frames(1);
    EXPECT_EQ(outer->particleCount(), 33);

    // A texture sheet of 2 x 2 tiles over a life of 1 s: the top-left tile first, then along the row.
    outer->textureSheet.enabled = true;
    outer->textureSheet.tilesX = outer->textureSheet.tilesY = 2;
    Particle p;
    p.startLifetime = 1.0f;
    p.remainingLifetime = 1.0f;
    EXPECT_EQ(outer->textureRect(p), glm::vec4(0.0f, 0.5f, 0.5f, 1.0f));
    p.remainingLifetime = 0.7f;
    EXPECT_EQ(outer->textureRect(p), glm::vec4(0.5f, 0.5f, 1.0f, 1.0f));
    p.remainingLifetime = 0.1f;
    EXPECT_EQ(outer->textureRect(p), glm::vec4(0.5f, 0.0f, 1.0f, 0.5f));
    p.color.a = 0.8f;
    EXPECT_FLOAT_EQ(outer->currentColor(p).a, 0.08f); // faded with its age

    // Scaling of a system that simulates locally: the parents' scales, its own, or none.
    root->transform().setLocalScale(glm::vec3(2.0f));
    inner->transform().setLocalScale(glm::vec3(3.0f));
    inner->simulateInWorldSpace = false;
    const glm::vec3 unit(1, 0, 0);
    struct Case {
        ParticleScaling mode;
        float x;
    };
    for (Case c : {Case{ParticleScaling::Hierarchy, 6.0f}, Case{ParticleScaling::Local, 3.0f},
                   Case{ParticleScaling::Shape, 1.0f}}) {
        inner->scalingMode = c.mode;
        EXPECT_NEAR((inner->simulationToWorld() * glm::vec4(unit, 1.0f)).x, c.x, 1e-5f);
    }
}

} // namespace
