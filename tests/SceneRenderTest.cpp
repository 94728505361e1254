#include "EngineFixture.h"

#include "engine/core/Device.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The tolerance applies to the distance between the two points, not to each component, so for
// viewport points it covers the fractions and the depth together.
void expectNear(glm::vec3 a, glm::vec3 b, float tolerance) {
    EXPECT_NEAR(glm::length(a - b), 0.0f, tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// The new object belongs to the world, so the returned pointer is good only until that object is
// destroyed or the world is cleared.
Camera* makeCamera(const char* name, const char* tag, glm::vec3 position = glm::vec3(0.0f)) {
    Object* o = Object::create(name);
    o->tag = tag;
    o->transform().setPosition(position);
    return o->addComponent<Camera>();
}

class SceneComponentsTest : public EngineFixture {
protected:
    void TearDown() override {
        // Some tests lower the quality level, which is set through a static call and outlives the
        // test's objects. Left at 1, it would halve the particle maximum that later tests count
        // on.
        Device::setQualityLevel(4);
        EngineFixture::TearDown();
    }
    // Loads a scene from its JSON text and makes it the active scene.
    static void loadScene(const nlohmann::json& doc) {
        World::get().replaceActiveScene(SceneLoader::buildScene(doc, "inline.json", "Inline", -1));
    }
};

// --- Cameras ---

TEST_F(SceneComponentsTest, CameraProjectsFromItsObject) {
    Camera* camera = makeCamera("Cam", "MainCamera", {2, 1, -4});
    camera->transform().setEulerAngles({10, 30, 0});
    camera->fieldOfView = 50;
    const glm::vec3 ahead = camera->transform().position() + camera->transform().forward() * 8.0f;
    // One landscape and one portrait size, so that a projection with a fixed or inverted aspect
    // ratio cannot pass.
    for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        Input::setScreenSize(screen.x, screen.y);
        SCOPED_TRACE(screen.x);
        expectNear(camera->worldToViewportPoint(ahead), {0.5f, 0.5f, 8.0f}, 1e-4f);
        expectNear(camera->worldToScreenPoint(ahead), {screen.x * 0.5f, screen.y * 0.5f, 8.0f}, 1e-2f);
        // The centre point looks the same at any aspect ratio or field of view. These off-centre
        // points, one near and one on the picture's edge, must come back unchanged after a trip to
        // world space.
        for (glm::vec3 v : {glm::vec3(0.1f, 0.8f, 3), glm::vec3(1, 0, 20)})
            expectNear(camera->worldToViewportPoint(camera->viewportToWorldPoint(v)), v, 1e-3f);
        // A touch at the centre of the screen aims straight ahead.
        CameraView::Ray ray = camera->screenPointToRay(glm::vec2(screen) * 0.5f);
        expectNear(ray.direction, camera->transform().forward(), 1e-4f);
    }
    // Orthographic: half the picture's height is orthographicSize.
    camera->orthographic = true;
    camera->orthographicSize = 3;
    const glm::vec3 top = camera->transform().position() + camera->transform().forward() * 5.0f +
                          camera->transform().up() * 3.0f;
    // The point is 3 units above the view axis, so its height is 0.5 + 3 / (2 * 3) = 1, the top
    // edge. The depth of 5 plays no part without perspective.
    EXPECT_NEAR(camera->worldToViewportPoint(top).y, 1.0f, 1e-4f);
}

TEST_F(SceneComponentsTest, CameraShakeFadesAndOffsetFollowsTheCamera) {
    Camera* camera = makeCamera("Cam", "MainCamera", {0, 0, 0});
    camera->transform().setEulerAngles({0, 90, 0}); // looking along +X: its right is -Z
    const glm::vec3 rest = camera->view().position;
    camera->shakeOffset = {1, 0, 0};
    // The offset is in the camera's own axes: one unit to its right is world (0, 0, -1) at this
    // rotation.
    expectNear(camera->view().position, rest + glm::vec3(0, 0, -1), 1e-5f);
    camera->shakeOffset = glm::vec3(0.0f);

    camera->shake(0.5f, 1.0f);
    // The loop covers 30 frames, half of the one-second shake. The largest offset is kept because
    // a single frame's offset may happen to be near zero.
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const float d = glm::length(camera->view().position - rest);
        // 1.42 is just above the square root of 2, so the bound of 0.71 leaves room for the full
        // strength of 0.5 on two perpendicular axes at once.
        EXPECT_LE(d, 0.5f * 1.42f);
        largest = std::max(largest, d);
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_TRUE(camera->isShaking());
    // Together with the 0.5 s already run this makes 1.1 s, past the end of the shake. The view
    // must then be back at rest with no drift left over.
    runFor(0.6);
    EXPECT_FALSE(camera->isShaking());
    expectNear(camera->view().position, rest, 1e-6f);
}

TEST_F(SceneComponentsTest, MainCameraIsTheFirstLiveTaggedOneElseTheFirstLive) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = makeCamera("Plain", "Untagged");
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = makeCamera("Tagged", "MainCamera");
    Camera* tagged2 = makeCamera("Tagged2", "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    // Disabling the component and deactivating its object both take a camera out of the choice,
    // and reversing either brings it back. Each step below changes one of them and looks again.
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(), tagged2);
    tagged2->object().setActive(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged2->object().setActive(true);
    EXPECT_EQ(Camera::main(), tagged2);
    // The first tagged camera is still disabled here, so once the other two are gone the answer
    // must be null rather than a camera that exists but is switched off.
    Object::destroy(&tagged2->object());
    Object::destroy(&plain->object());
    frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->setEnabled(true);
    EXPECT_EQ(Camera::main(), tagged);
}

// --- Particles ---

ParticleSystem* makeParticles(int maxParticles, std::vector<ParticleBurst> bursts, int seed = 5) {
    auto* ps = Object::create("Sparks")->addComponent<ParticleSystem>();
    // With no steady emission and a lifetime of 10 s, longer than the tests run, the live count is
    // simply the sum of the bursts fired so far. Tests that need something else override these
    // values.
    ps->emissionRate = 0;
    ps->maxParticles = maxParticles;
    ps->bursts = std::move(bursts);
    ps->duration = 1.0f;
    ps->startLifetime = 10.0f;
    ps->randomSeed = seed;
    // Particles are emitted as frames run, not inside play(). Callers rely on this when they
    // change the lifetime, rate or shape after this function returns and before the first frame.
    ps->play();
    return ps;
}

TEST_F(SceneComponentsTest, ParticleBurstsRepeatEachCycleWithinTheMaximum) {
    ParticleSystem* ps = makeParticles(100, {{0.0f, 5}, {0.5f, 3}});
    frames(1);
    // The burst at time 0 fires in the first frame, giving 5. The one at 0.5 s adds 3 for 8, and
    // the new cycle at 1 s adds 5 more for 13.
    EXPECT_EQ(ps->particleCount(), 5);
    runFor(0.5);
    EXPECT_EQ(ps->particleCount(), 8);
    runFor(0.5); // the next cycle starts with the first burst again
    EXPECT_EQ(ps->particleCount(), 13);

    ParticleSystem* capped = makeParticles(10, {{0.0f, 25}});
    frames(1);
    EXPECT_EQ(capped->particleCount(), 10);
    // The two lowest quality levels keep half.
    Device::setQualityLevel(1);
    ParticleSystem* low = makeParticles(10, {{0.0f, 25}});
    frames(1);
    EXPECT_EQ(low->particleCount(), 5);

    // Rate emission: 20 per second over one second.
    ParticleSystem* rate = makeParticles(100, {});
    // Quality level 1 is still in force, so the maximum of 100 counts as 50. The 20 expected
    // particles fit under it, which shows that the rate itself is not halved. The tolerance of 1
    // allows for where the frame boundaries fall.
    rate->emissionRate = 20;
    runFor(1.0);
    EXPECT_NEAR(rate->particleCount(), 20, 1);
}

TEST_F(SceneComponentsTest, ParticleStopKeepsOrClearsAndOneShotEnds) {
    ParticleSystem* ps = makeParticles(100, {{0.0f, 6}});
    // Set before the first frame, so the burst's six particles already get the short life: still
    // there about 0.2 s after the stop, gone by 0.6 s.
    ps->startLifetime = 0.5f;
    frames(1);
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    runFor(0.2);
    EXPECT_EQ(ps->particleCount(), 6); // no new cycle, the old ones live on
    runFor(0.4);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->play();
    frames(1);
    // With true the live particles are removed at once, with no frame needed in between, unlike
    // the plain stop above.
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);

    // Not looping: plays its cycle once, then stops when its particles are gone.
    ps->looping = false;
    ps->play();
    runFor(0.3);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 6);
    // This reaches 1.2 s. A looping system would have fired again at 1 s, and those particles,
    // with 0.5 s to live, would still be counted. The system also has to stop by itself, as
    // nothing calls stop() here.
    runFor(0.9); // past the cycle's end: no second burst
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(SceneComponentsTest, ParticlesWrittenOneByOneAreKept) {
    ParticleSystem* ps = makeParticles(100, {{0.0f, 4}});
    frames(1);
    std::vector<Particle> particles;
    // The vector is a copy to edit. Changes reach the system only through setParticles() below.
    ASSERT_EQ(ps->getParticles(particles), 4);
    particles[0].position = {10, 0, 0};
    particles[0].velocity = {0, 6, 0};
    particles[0].color = Color::red();
    particles[1].remainingLifetime = 0.0f; // dies
    ps->setParticles(particles);
    // Six frames of 1/60 s at 6 units a second move the first particle up by 0.6. The one with no
    // lifetime left is dropped, leaving three, and the first keeps its place in the list.
    frames(6);
    ASSERT_EQ(ps->getParticles(particles), 3);
    expectNear(particles[0].position, {10, 0.6f, 0}, 1e-4f);
    EXPECT_EQ(particles[0].color, Color::red());

    // Simulated in the object's space, particles go where the object goes.
    ps->simulateInWorldSpace = false;
    ps->transform().setPosition({0, 0, 100});
    // No frame runs after the move. The copied particle position stays (10, 0.6, 0), and the
    // matrix alone adds the object's 100 along Z.
    const glm::vec3 drawn = glm::vec3(ps->simulationToWorld() * glm::vec4(particles[0].position, 1.0f));
    expectNear(drawn, {10, 0.6f, 100}, 1e-4f);
}

TEST_F(SceneComponentsTest, ParticlesRepeatWithTheSameSeed) {
    auto run = [&](int seed) {
        // Each run starts from an empty world, so nothing from the run before takes part. The
        // particles are returned by value because the next run's clear destroys their system.
        World::get().clear();
        ParticleSystem* ps = makeParticles(200, {{0.0f, 20}}, seed);
        ps->emissionRate = 30;
        ps->gravityModifier = 1;
        ps->coneAngle = 40;
        ps->shapeRadius = 0.5f;
        frames(30);
        std::vector<Particle> p;
        ps->getParticles(p);
        return p;
    };
    const std::vector<Particle> a = run(11), b = run(11), c = run(12);
    ASSERT_EQ(a.size(), b.size());
    // More than the burst's 20 means that particles from the steady rate, about 15 in half a
    // second, are compared as well.
    ASSERT_GT(a.size(), 20u);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].position, b[i].position) << i;
    EXPECT_NE(a[0].position, c[0].position);
    // Within the cone about +Z.
    for (const Particle& p : a)
        EXPECT_GT(p.velocity.z, 0.0f);
}

// --- Trails ---

TEST_F(SceneComponentsTest, TrailRecordsMovementAndForgetsOldPoints) {
    Object* runner = Object::create("Runner");
    auto* trail = runner->addComponent<TrailRenderer>();
    trail->time = 0.5f;
    // Each step of 0.1 is longer than this, so each moving frame adds a point. A spacing above 0.1
    // would thin the trail and break the count of 30.
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i < 60; ++i) { // 6 units a second along +X for one second
        runner->transform().translate({0.1f, 0, 0});
        frames(1);
    }
    // Only the last half second (about 30 frames) is kept, oldest first, along the path.
    EXPECT_NEAR(trail->positionCount(), 30, 1);
    const auto& points = trail->points();
    // The runner ends at x = 6 and the oldest kept point is half a second old, so 3 units behind.
    // The tolerance is one and a half steps.
    EXPECT_NEAR(points.front().position.x, 6.0f - 3.0f, 0.15f);
    expectNear(points.back().position, runner->transform().position(), 1e-5f);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_GT(points[i].time, points[i - 1].time);
    // Standing still adds nothing; everything expires.
    runFor(0.6);
    EXPECT_EQ(trail->positionCount(), 0);
    // Not emitting: nothing is recorded; clear() forgets at once.
    trail->emitting = false;
    // The move is far longer than the minimum spacing, so only the switched-off emission can
    // explain why no point appears.
    runner->transform().translate({1, 0, 0});
    frames(2);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    runner->transform().translate({1, 0, 0});
    frames(1);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

// --- Scene files ---

TEST_F(SceneComponentsTest, SceneFilesWriteEveryComponent) {
    loadScene(nlohmann::json::parse(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 45,
        "backgroundColor": "#102030", "orthographic": false, "depth": 1, "shakeOffset": [0, 0, 0]}]},
      {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "lightType": "Directional"}]},
      {"name": "Lamp", "components": [{"type": "Light", "lightType": "Point", "range": 4}]},
      {"name": "Road", "components": [{"type": "MeshRenderer", "shape": "Plane", "color": "#808080",
        "texture": "stripes", "textureOffset": [0, 0.25], "textureScale": [1, 4], "castShadows": false}]},
      {"name": "Bird", "components": [{"type": "MeshRenderer", "shape": "Bird"}]},
      {"name": "Coins", "components": [{"type": "ParticleSystem", "maxParticles": 50, "playOnAwake": false,
        "bursts": [{"time": 0.2, "count": 7}], "startColor": [1, 0.8, 0, 1], "simulateInWorldSpace": false}]},
      {"name": "Trail", "components": [{"type": "TrailRenderer", "time": 0.3, "width": 0.2}]},
      {"name": "Rope", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 2, 3]],
        "useWorldSpace": false}]},
      {"name": "Label", "components": [{"type": "TextMesh", "text": "GO", "characterSize": 0.5,
        "anchor": "LowerLeft"}]},
      {"name": "Prize", "components": [{"type": "SpriteRenderer", "sprite": "coin", "sortingOrder": 3,
        "flipX": true}]}
    ]})"));
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, 45);
    // 0x30 is the last pair of digits in "#102030", which is the blue channel: 48 / 255, about
    // 0.19.
    EXPECT_NEAR(camera->backgroundColor.b, 0x30 / 255.0f, 1e-3f);
    auto* road = Object::find("Road")->getComponent<MeshRenderer>();
    EXPECT_EQ(road->shape, MeshShape::Plane);
    EXPECT_EQ(road->textureOffset, glm::vec2(0, 0.25f));
    EXPECT_FALSE(road->castShadows);
    EXPECT_EQ(road->model(), nullptr);
    auto* bird = Object::find("Bird")->getComponent<MeshRenderer>();
    // A plain shape such as the plane has no model, while the bird has one whose parts are looked
    // up by name. An index of 0 or more means the part exists.
    ASSERT_NE(bird->model(), nullptr);
    EXPECT_GE(bird->model()->find("LeftWing"), 0);
    auto* coins = Object::find("Coins")->getComponent<ParticleSystem>();
    ASSERT_EQ(coins->bursts.size(), 1u);
    EXPECT_EQ(coins->bursts[0].count, 7);
    EXPECT_FALSE(coins->isPlaying());
    EXPECT_EQ(Object::find("Rope")->getComponent<LineRenderer>()->positions.size(), 2u);
    EXPECT_EQ(Object::find("Label")->getComponent<TextMesh>()->anchor, TextAnchor::LowerLeft);
    EXPECT_TRUE(Object::find("Prize")->getComponent<SpriteRenderer>()->flipX);
    ASSERT_EQ(Light::allLights().size(), 2u);
    // Lights are listed in the order of the file, so index 1 is the lamp and index 0 the sun.
    EXPECT_EQ(Light::allLights()[1]->type, LightType::Point);
    EXPECT_EQ(Light::allLights()[1]->range, 4);

    struct Bad {
        const char* component;
        const char* fragment;
    };
    // Each entry pairs a faulty component with the word its error must mention. The misspelt keys
    // are the point of their cases: a key the component does not know must be refused, not
    // ignored, so correcting the spelling would make the case fail.
    const Bad bad[] = {
        {R"({"type": "MeshRenderer", "shape": "Teapot"})", "Teapot"},
        {R"({"type": "MeshRenderer", "texture": "marble"})", "marble"},
        {R"({"type": "SpriteRenderer", "sprite": "avatar9"})", "avatar9"},
        {R"({"type": "Light", "lightType": "Spot"})", "Spot"},
        {R"({"type": "ParticleSystem", "bursts": [{"time": 0, "cout": 3}]})", "cout"},
        {R"({"type": "Camera", "fieldOfVeiw": 40})", "fieldOfVeiw"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.component);
        // The JSON library reads a braced list of string-and-value pairs as an object and other
        // lists as arrays. The extra braces therefore make "objects" and "components" arrays of
        // one element each.
        nlohmann::json doc = {
            {"objects", {{{"name", "Thing"}, {"components", {nlohmann::json::parse(b.component)}}}}}};
        try {
            SceneLoader::buildScene(doc, "bad.json", "Bad", -1);
            // Reached only if the loader accepts the bad component. It records a failure without
            // throwing, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(b.fragment), std::string::npos) << e.what();
            // The message must also name the object, so that the faulty entry can be found in a
            // large scene file.
            EXPECT_NE(std::string(e.what()).find("Thing"), std::string::npos) << e.what();
        }
    }
}

// --- Drawing offscreen ---

class SceneDrawTest : public SceneComponentsTest {
protected:
    static constexpr int kWidth = 160, kHeight = 120;

    // Runs once for the whole suite. An exception is caught and its text kept, so that each test
    // can report why drawing is impossible.
    static void SetUpTestSuite() {
        try {
            offscreen = std::make_unique<OffscreenRenderer>(glm::ivec2(kWidth, kHeight));
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    static void TearDownTestSuite() { offscreen.reset(); }
    void SetUp() override {
        SceneComponentsTest::SetUp();
        // No GL here is a broken build machine, not a reason to skip.
        ASSERT_TRUE(offscreen) << "cannot draw offscreen: " << failure;
    }
    // A main camera at the origin looking along +Z over a black background.
    static Camera* blackCamera() {
        Camera* c = makeCamera("Main Camera", "MainCamera");
        c->backgroundColor = Color::black();
        return c;
    }
    // Ranges from 0 to 765. Alpha is left out because even a cleared black pixel is opaque.
    static int lit(const glm::ivec4& p) { return p.r + p.g + p.b; }
    // Pixels in the middle third of the picture that are not black.
    static int litPixelsInTheMiddle() {
        // For a picture of 160 by 120 this covers columns 53 to 105 and rows 40 to 79, 2120 pixels
        // in all. The threshold of 60 out of 765 ignores nearly black ones.
        int n = 0;
        for (int y = kHeight / 3; y < kHeight * 2 / 3; ++y)
            for (int x = kWidth / 3; x < kWidth * 2 / 3; ++x)
                n += lit(offscreen->pixel(x, y)) > 60;
        return n;
    }

    // Shared by the tests of the suite and null if creation failed. SetUp stops with a fatal
    // assertion in that case, so test bodies use it without a check.
    static inline std::unique_ptr<OffscreenRenderer> offscreen;
    static inline std::string failure;
};

TEST_F(SceneDrawTest, RedBoxInFrontOfTheMainCamera) {
    // Nothing to see through: the frame is only cleared.
    offscreen->render();
    EXPECT_EQ(offscreen->centre(), glm::ivec4(0, 0, 0, 255));

    Camera* main = makeCamera("Main Camera", "MainCamera", {0, 0, -5});
    main->backgroundColor = Color::blue();
    makeCamera("Side Camera", "Untagged", {50, 0, -5}); // not the main one: not drawn through
    Object* box = Object::create("Box");
    box->transform().setEulerAngles({20, 30, 0});
    box->addComponent<MeshRenderer>()->color = Color::red();
    Object* green = Object::create("Green");
    green->transform().setPosition({50, 0, 0});
    green->addComponent<MeshRenderer>()->color = Color::green();
    offscreen->render();
    const glm::ivec4 c = offscreen->centre();
    EXPECT_GT(c.r, 100);
    EXPECT_LT(c.g, 50);
    EXPECT_LT(c.b, 50);
    EXPECT_EQ(offscreen->pixel(2, 2), glm::ivec4(0, 0, 255, 255));

    // Colour and texture offset changed at run time show in the next frame.
    MeshRenderer* mr = box->getComponent<MeshRenderer>();
    mr->color = Color::white();
    mr->shape = MeshShape::Quad;
    mr->lit = false;
    mr->texture = "stripes"; // white on the left half, grey on the right
    box->transform().setEulerAngles({0, 0, 0});
    box->transform().setLocalScale(glm::vec3(4.0f));
    offscreen->render();
    const int before = lit(offscreen->pixel(kWidth / 2 - 4, kHeight / 2));
    mr->textureOffset = {0.5f, 0.0f};
    offscreen->render();
    const int after = lit(offscreen->pixel(kWidth / 2 - 4, kHeight / 2));
    EXPECT_GT(std::abs(before - after), 60) << before << " " << after;
    // Switched off: gone.
    mr->setEnabled(false);
    offscreen->render();
    EXPECT_EQ(offscreen->centre(), glm::ivec4(0, 0, 255, 255));
}

TEST_F(SceneDrawTest, EveryKindOfRendererDraws) {
    struct Case {
        const char* name;
        std::function<void(Object*)> make;
    };
    const Case cases[] = {
        {"model",
         [](Object* o) {
             o->transform().setPosition({0, -0.9f, 3});
             o->addComponent<MeshRenderer>()->shape = MeshShape::Runner;
         }},
        {"particles",
         [](Object* o) {
             auto* ps = o->addComponent<ParticleSystem>();
             // Without speed the particles stay at the emitter, in the part of the picture that is
             // counted.
             ps->startSpeed = 0;
             ps->startSize = 1.5f;
             ps->bursts = {{0.0f, 5}};
             ps->randomSeed = 3;
             ps->play();
         }},
        {"trail",
         [](Object* o) {
             auto* t = o->addComponent<TrailRenderer>();
             t->width = 0.8f;
             // The loop below moves the object by 0.2 after each of ten frames, so the frames see
             // it at x from -1 to 0.8 and the trail crosses the middle of the picture.
             o->transform().setPosition({-1, 0, 5});
         }},
        {"line",
         [](Object* o) {
             auto* l = o->addComponent<LineRenderer>();
             l->positions = {{-2, 0, 5}, {2, 0, 5}};
             l->width = 0.6f;
         }},
        {"text",
         [](Object* o) {
             auto* t = o->addComponent<TextMesh>();
             t->text = "WWWW";
             t->characterSize = 1.5f;
         }},
        {"sprite",
         [](Object* o) {
             o->addComponent<SpriteRenderer>()->size = {1.5f, 1.5f};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty world and a new camera, so lit pixels cannot come from the
        // renderer before it.
        World::get().clear();
        blackCamera();
        Object* o = Object::create(c.name);
        o->transform().setPosition({0, 0, 5});
        c.make(o);
        for (int i = 0; i < 10; ++i) { // trails need movement: 1 unit to the right over the frames
            frames(1);
            if (auto* t = o->getComponent<TrailRenderer>()) t->transform().translate({0.2f, 0, 0});
        }
        offscreen->render();
        EXPECT_GT(litPixelsInTheMiddle(), 40);
        // The same picture without the object must be fully dark in the middle, which proves that
        // the object itself lit those pixels.
        o->setActive(false);
        offscreen->render();
        EXPECT_EQ(litPixelsInTheMiddle(), 0);
    }
}

TEST_F(SceneDrawTest, QualityLevelSwitchesShadows) {
    // Looking straight down on a box above the ground, lit from the side.
    Camera* camera = makeCamera("Main Camera", "MainCamera", {0, 8, 0});
    camera->transform().setEulerAngles({90, 0, 0});
    Object* sun = Object::create("Sun");
    // The light falls at 45 degrees towards +X. For a box of side 1 centred at height 1, the
    // shadow runs from x = 0 to x = 2 on the ground.
    sun->transform().setForward({1, -1, 0});
    sun->addComponent<Light>();
    Object::create("Ground")->addComponent<MeshRenderer>()->shape = MeshShape::Plane;
    Object* box = Object::create("Box");
    box->transform().setPosition({0, 1, 0});
    box->addComponent<MeshRenderer>();
    auto groundAt = [&](int quality, glm::vec3 point) {
        Device::setQualityLevel(quality);
        offscreen->render();
        // The view is asked for at the picture's own size so that the projection matches what was
        // rendered. Rows are counted from opposite ends by worldToScreen and pixel(), hence the
        // flip: y = 0 becomes row 119.
        glm::vec3 s = camera->view(glm::vec2(kWidth, kHeight)).worldToScreen(point);
        return offscreen->pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)).g;
    };
    // Inside the shadow, yet not hidden by the box. Seen from height 8, the box's top edge at x =
    // 0.5 and height 1.5 covers the ground only to about x = 0.62.
    const glm::vec3 inShadow(1.25f, 0, 0);
    // The initializers run from left to right, so level 1 is the last one rendered. The check of
    // shadowsEnabled() below depends on that order.
    const int high = groundAt(4, inShadow), medium = groundAt(3, inShadow), low = groundAt(1, inShadow);
    EXPECT_LT(high, low / 2);
    EXPECT_LT(medium, low / 2);
    EXPECT_FALSE(offscreen->renderer().shadowsEnabled());
    // A light that casts no shadows leaves the ground lit at any quality.
    sun->getComponent<Light>()->shadows = false;
    // Back at level 4, only the light's own switch keeps the shadow away. The ground must match
    // the unshadowed value to within 3 of 255 steps.
    EXPECT_NEAR(groundAt(4, inShadow), low, 3);
}

} // namespace
