#include "EngineFixture.h"
#include "TestComponents.h"

#include "Brask/ApplyNegativeXForce.h"
#include "Brask/BrokeGlass.h"
#include "Brask/CutScene_Level5.h"
#include "Brask/DesTime.h"
#include "Brask/DisAbleObj.h"
#include "Brask/Ena_.h"
#include "Brask/EnableDisable.h"
#include "Brask/HideAfterOneSec.h"
#include "Brask/ImageAlphaController.h"
#include "Brask/LevelFailCutScene.h"
#include "Brask/MapLine.h"
#include "Brask/MaterialChanger_.h"
#include "Brask/OffErathQuake.h"
#include "Brask/OfroadCube.h"
#include "Brask/OnDisable_Event.h"
#include "Brask/OnEnable_.h"
#include "Brask/OnPatient_.h"
#include "Brask/OnTrigger_Enter.h"
#include "Brask/OnTrigger_Exit.h"
#include "Brask/PaitientActivate.h"
#include "Brask/Trigger_Proxy.h"
#include "Brask/VoiceHandler.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/StoredKeys.h"
#include "Tovin_Characters/ActiveDog.h"
#include "Tovin_Characters/Coins_Collect.h"
#include "Tovin_Characters/DogBehavior.h"
#include "Tovin_Characters/HeartPlus.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/EarthquakeEffect.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/fx/Breakable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Level scripts on objects made in code, touched by a runner tagged "Player" and by a stranger.
class LevelScriptsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The mission lives in one shared instance, so it gets a known value before each test; the
        // patient test sets its own.
        QV_HiddenData::instance.CurrentMission = 1;
        Object* r = Object::create("Runner");
        r->tag = "Player";
        runner = r->addComponent<BoxCollider>();
        Object* s = Object::create("Stranger");
        // Fifty units away, the stranger touches nothing placed near the origin and takes part
        // only when a test hands it to a trigger method.
        s->transform().setPosition({50, 0, 0});
        stranger = s->addComponent<BoxCollider>();
        frames(1);
    }
    // The active state is set before the caller adds components. With active false, a script added
    // afterwards waits for setActive(true), which leaves time to set its fields.
    static Object* make(const std::string& name, bool active = true, Object* parent = nullptr) {
        Object* o = Object::create(name, parent);
        o->setActive(active);
        return o;
    }
    // Tests compare this with absolute amounts, so they count on a balance of 0 at the start.
    static int coins() { return QV_HiddenData::instance.Coins(); }

    // Plain pointers into objects the scene holds; the fixture does not own them.
    Collider* runner = nullptr;
    Collider* stranger = nullptr;
};

TEST_F(LevelScriptsTest, CoinPaysFiveOnceVanishesAtOnceAndGoesThreeSecondsLater) {
    Object* coin = make("Coin");
    coin->transform().setPosition({0, 0, 4});
    coin->addComponent<AudioSource>()->playOnAwake = false;
    coin->addComponent<SphereCollider>()->setIsTrigger(true);
    coin->addComponent<Coins_Collect>();
    Rigidbody* body = runner->object().addComponent<Rigidbody>();
    body->setIsKinematic(true);
    frames(2);
    runner->object().transform().setPosition({0, 0, 4}); // the runner runs into it
    frames(3);
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(coin->transform().localScale(), glm::vec3(0.0f));
    coin->getComponent<Coins_Collect>()->onTriggerEnter(*runner);
    EXPECT_EQ(coins(), 5) << "paid once";
    const Ref<Object> gone(coin);
    runFor(2.9);
    EXPECT_TRUE(gone);
    runFor(0.2);
    EXPECT_FALSE(gone);
}

TEST_F(LevelScriptsTest, HeartPaysTenAndGoes) {
    Object* plus10 = make("Plus10", false);
    Object* heart = make("Heart");
    auto* h = heart->addComponent<HeartPlus>();
    h->Heart = heart;
    h->plus10text = plus10;
    h->onTriggerEnter(*stranger);
    EXPECT_EQ(coins(), 0);
    h->onTriggerEnter(*runner);
    // Both touches land before the next frame, while the heart still exists, so a balance of 10
    // and not 20 shows that the second pays nothing.
    h->onTriggerEnter(*runner);
    frames(1);
    EXPECT_EQ(coins(), 10);
    EXPECT_TRUE(plus10->activeSelf());
    // Looked up by path because the heart pointer is no longer valid after the destruction.
    EXPECT_EQ(Object::findPath("Heart"), nullptr);
}

TEST_F(LevelScriptsTest, PlusHoldsTheGameUntilItsPanelLetsGo) {
    Object* panel = make("HealthPanel", false);
    Object* plus = make("Plus");
    auto* p = plus->addComponent<HeartPlus>();
    p->Plus = plus;
    p->healthpANEL = panel;
    p->onTriggerEnter(*runner);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // Frames go on while the time scale is 0, so a hold that ended by itself would show up here.
    runFor(1.0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "held until the panel's button lets go";
    EXPECT_EQ(coins(), 0);
    // The test does the work of the panel's button. Without this the second half would start with
    // the game still held and its check for 1 would fail.
    Time::setTimeScale(1.0f);

    Object* lonely = make("Plus");
    auto* q = lonely->addComponent<HeartPlus>();
    q->Plus = lonely;
    q->onTriggerEnter(*runner);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "no panel to let go: the game is not held";
    EXPECT_TRUE(Log::contains("no health panel"));
}

TEST_F(LevelScriptsTest, DogChasesInItsZoneCatchesTheRunnerAndLeavingTheZoneSendsItAway) {
    Object* cut = make("DeathCutscene", false);
    Object* cam = make("RealCam");
    Object* dog = make("Dog");
    dog->transform().setPosition({0, 0, -10});
    dog->addComponent<Rigidbody>()->setIsKinematic(true);
    auto* d = dog->addComponent<DogBehavior>();
    d->player = &runner->object();
    d->DeathCutscene = cut;
    d->RealCam = cam;
    d->Player_ = &runner->object();
    auto* zone = make("DogZone")->addComponent<ActiveDog>();
    zone->Dog = d;
    frames(1);
    zone->onTriggerEnter(*runner);
    EXPECT_TRUE(d->chasing());
    runFor(1.0);
    // From z = -10 at 3 units a second the dog stands at -7 after one second and at -4 after two,
    // still short of the runner at 0.
    EXPECT_NEAR(dog->transform().position().z, -7.0f, 0.1f) << "3 units a second";
    // Half the frame rate with the same distance covered: the step has to follow the frame time,
    // not the number of frames.
    runFor(1.0, 1.0 / 30.0);
    EXPECT_NEAR(dog->transform().position().z, -4.0f, 0.1f) << "the same at 30 frames a second";

    // The dog is still about 4 units away, so the catch is fired by hand.
    d->onTriggerEnter(*runner);
    frames(1);
    EXPECT_TRUE(cut->activeSelf());
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_FALSE(runner->object().activeSelf());
    EXPECT_EQ(Object::findPath("Dog"), nullptr);
}

TEST_F(LevelScriptsTest, LeavingTheDogZoneEndsTheThreatForGood) {
    Object* dog = make("Dog");
    auto* d = dog->addComponent<DogBehavior>();
    auto* zone = make("DogZone")->addComponent<ActiveDog>();
    zone->Dog = d;
    zone->onTriggerEnter(*runner);
    zone->onTriggerExit(*runner);
    frames(1);
    EXPECT_EQ(Object::findPath("Dog"), nullptr);
    // The zone was wired to a dog that is now destroyed, so this call has to notice that and
    // return without using it.
    zone->onTriggerEnter(*runner); // nothing left to set on the runner
    EXPECT_TRUE(Log::contains("Stopped chasing the player."));
}

// The first voice is asked for by hand and the script brings the later ones. The choice of voice
// is not assumed: each round reads the index from the new object's name and derives the expected
// text field and waiting time from it.
TEST_F(LevelScriptsTest, VoiceLinesNameThemselvesAndComeAfterTheirIndexPlusFiveSeconds) {
    Object* one = make("One");
    one->addComponent<Text>();
    one->addComponent<TweenAnimation>()->autoPlay = false;
    Object* two = make("Two");
    two->addComponent<Text>();
    two->addComponent<TweenAnimation>()->autoPlay = false;
    auto* voices = make("Voices")->addComponent<VoiceHandler>();
    for (int i = 0; i < 4; ++i) {
        const std::string path =
            std::string("Templates/Voices/Voice").append(std::to_string(i)).append(".json");
        voices->Voices.push_back({path, Template::load(path)});
    }
    voices->TextOne = one->getComponent<Text>();
    voices->TextTwo = two->getComponent<Text>();
    frames(1);
    for (int round = 0; round < 6; ++round) {
        // A growing number of root objects is the sign that a voice has appeared.
        const size_t before = Object::roots().size();
        if (round == 0)
            voices->GenerateVoice();
        else {
            // Wait for the next voice and check it came when the last one said.
            int waited = 0;
            // The limit of 1800 frames ends the wait if no voice comes, so the test cannot hang.
            while (Object::roots().size() == before && waited < 60 * 30) {
                frames(1);
                ++waited;
            }
        }
        Object* voice = Object::roots().back();
        ASSERT_EQ(voice->name.rfind("Voice", 0), 0u) << voice->name;
        // Takes the last character as the index, which works only for one digit; the voices here
        // are 0 to 3.
        const int k = voice->name.back() - '0';
        // Even indexes write to the first text and odd ones to the second, so Voice2 shows in One
        // and Voice3 in Two.
        EXPECT_EQ((k % 2 == 0 ? one : two)->getComponent<Text>()->text, voice->name);
        const size_t now = Object::roots().size();
        // Voice 3 is followed after 3 + 5 = 8 s, so the count must be unchanged at 7.9 s.
        runFor(k + 5 - 0.1);
        EXPECT_EQ(Object::roots().size(), now) << "voice " << k << " is not followed early";
    }
    // Set while the follower of the last voice is still due. The longest wait is 8 s, so 30 quiet
    // seconds show that the pending one was dropped too.
    voices->StopGenrateVoices = true;
    const size_t count = Object::roots().size();
    runFor(30.0);
    EXPECT_EQ(Object::roots().size(), count);
}

struct PatientCase {
    int patients;
    int mission;
    int shown; // -1: none
};

TEST_F(LevelScriptsTest, EachMissionShowsItsPatientFromTheListLength) {
    // Past the end of the list the mission counts from the start once more: with 5 patients
    // mission 9 shows 9 - 5 = 4, with 3 patients mission 4 shows 1. From twice the length on,
    // mission 10 of 5 or 6 of 3, nobody is shown.
    const PatientCase cases[] = {{5, 0, 0},   {5, 5, 0}, {5, 9, 4}, {5, 3, 3},
                                 {5, 10, -1}, {3, 4, 1}, {3, 6, -1}};
    for (const PatientCase& c : cases) {
        Object* holder = make("Patients");
        auto* p = holder->addComponent<PaitientActivate>();
        for (int i = 0; i < c.patients; ++i)
            p->Patient_.emplace_back(make(std::string("P").append(std::to_string(i)), false, holder));
        frames(1);
        // Must come before the trigger is switched on below, because that is when the patient is
        // chosen.
        QV_HiddenData::instance.CurrentMission = c.mission;
        make("Trigger", false)->addComponent<OnPatient_>();
        Object::findPath("Trigger")->setActive(true);
        for (int i = 0; i < c.patients; ++i)
            EXPECT_EQ(p->Patient_[i]->activeSelf(), i == c.shown)
                << c.patients << " patients, mission " << c.mission;
        // Both objects go, and a frame passes, before the next case makes new ones under the same
        // names; otherwise findPath could return the old trigger.
        Object::destroy(holder);
        Object::destroy(Object::findPath("Trigger"));
        frames(1);
    }
}

TEST_F(LevelScriptsTest, RouteLineFollowsTheNavigationMeshToAGoalEnabledLater) {
    SceneManager::loadSceneNow(fixture("Scenes/RouteLine.json"));
    frames(1);
    MapLine& route = *MapLine::instance;
    runFor(0.5);
    // The goal object is still switched off, so there is no target and the line stays empty.
    EXPECT_FALSE(route.target);
    EXPECT_EQ(route.line->positionCount(), 0);
    Object::findPath("MissionCompleteCollider")->setActive(true);
    runFor(0.25);
    ASSERT_TRUE(route.target);
    // A straight way needs only two points, so a third means the line bends.
    ASSERT_GE(route.line->positionCount(), 3) << "the line goes round the wall";
    EXPECT_NEAR(route.line->positions.back().z, 6.0f, 0.3f);
    EXPECT_NEAR(route.Distance, 12.0f, 0.01f);
}

TEST_F(LevelScriptsTest, TriggerRelaysPassOnTheirTagOnly) {
    Object* o = make("Relay");
    auto* count = o->addComponent<Recorder>();
    auto* enter = o->addComponent<OnTrigger_Enter>();
    auto* exit = o->addComponent<OnTrigger_Exit>();
    auto* proxy = o->addComponent<Trigger_Proxy>();
    // All five events feed one counter, so its value is a running total: 0 after the stranger, 2
    // after the runner's enter and exit, 5 after the proxy's stay, enter and exit.
    const auto tick = [&](BoundEvent& e) { e.addListener([count] { count->Tick(); }); };
    tick(enter->onTriggerEnterEvent);
    tick(exit->onTriggerExitEvent);
    tick(proxy->OnTrigger_Enter);
    tick(proxy->OnTrigger_Exit);
    tick(proxy->On_TriggerStay);
    enter->onTriggerEnter(*stranger);
    exit->onTriggerExit(*stranger);
    proxy->onTriggerEnter(*stranger);
    EXPECT_EQ(count->count, 0);
    enter->onTriggerEnter(*runner);
    exit->onTriggerExit(*runner);
    EXPECT_EQ(count->count, 2);
    EXPECT_TRUE(Log::contains("Runner"));
    proxy->onTriggerStay(*runner);
    EXPECT_EQ(count->count, 2) << "stays pass only when asked for";
    proxy->isTriggerStay = true;
    proxy->onTriggerStay(*runner);
    proxy->onTriggerEnter(*runner);
    proxy->onTriggerExit(*runner);
    EXPECT_EQ(count->count, 5);
}

TEST_F(LevelScriptsTest, TogglesFollowTheirObject) {
    Object* a = make("A", false);
    Object* b = make("B", false);
    Object* missionOnly = make("MissionOnly", false);
    Object* switcher = make("Switcher", false);
    switcher->addComponent<Ena_>()->Objl = a;
    switcher->addComponent<OnEnable_>()->Obj_ = b;
    switcher->addComponent<EnableDisable>()->Obj_ = missionOnly;
    int disabled = 0;
    // The listener holds a reference to a local of this test, so the switcher must not raise the
    // event after the body ends; it is left switched off.
    switcher->addComponent<OnDisable_Event>()->On_Disable.addListener([&] { ++disabled; });

    Settings::setInt(StoredKeys::Mode, 4);
    switcher->setActive(true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(missionOnly->activeSelf()) << "mission-only objects are for mode 1";
    switcher->setActive(false);
    EXPECT_EQ(disabled, 1);

    // Changed while the switcher is off, so the mode has to be read again at the next activation
    // and not kept from the first.
    Settings::setInt(StoredKeys::Mode, 1);
    switcher->setActive(true);
    EXPECT_TRUE(missionOnly->activeSelf());
    switcher->setActive(false);
    EXPECT_FALSE(missionOnly->activeSelf());
}

TEST_F(LevelScriptsTest, TimersHideAndDestroyAfterTheirDelay) {
    Object* target = make("Target");
    Object* hidden = make("Hidden");
    Object* timers = make("Timers", false);
    auto* des = timers->addComponent<DesTime>();
    des->Obj = target;
    des->Time_ = 1.0f;
    auto* dis = timers->addComponent<DisAbleObj>();
    dis->Obj_ = hidden;
    dis->Time_ = 0.5f;
    Object* self = make("SelfDestroying", false);
    // With no Obj set, the timer destroys the object it sits on.
    self->addComponent<DesTime>()->Time_ = 2.0f;
    Object* flash = make("Flash", false);
    flash->addComponent<HideAfterOneSec>();

    timers->setActive(true);
    self->setActive(true);
    flash->setActive(true);
    const Ref<Object> t(target), s(self);
    // The checks fall at 0.45, 0.55, 1.05 and 1.25 s of game time, on either side of the 0.5 s
    // hide and the 1.2 s flash and just past the 1 s destruction.
    runFor(0.45);
    EXPECT_TRUE(hidden->activeSelf());
    runFor(0.1);
    EXPECT_FALSE(hidden->activeSelf());
    runFor(0.5);
    EXPECT_FALSE(t);
    EXPECT_TRUE(flash->activeSelf());
    runFor(0.2);
    EXPECT_FALSE(flash->activeSelf()) << "hidden 1.2 s after it was switched on";
    Time::setTimeScale(0.0f);
    runFor(3.0);
    EXPECT_TRUE(s) << "the timers count game time";
    Time::setTimeScale(1.0f);
    // The three seconds at scale 0 add nothing, so this brings game time from 1.25 to 2.35 s, past
    // the 2 s limit.
    runFor(1.1);
    EXPECT_FALSE(s);
}

TEST_F(LevelScriptsTest, ImageAlphaHalvesWhileOnAndWarnsWithoutImage) {
    Object* pic = make("Picture");
    auto* image = pic->addComponent<Image>();
    image->setAlpha(0.8f);
    Object* dimmer = make("Dimmer", false);
    dimmer->addComponent<ImageAlphaController>()->targetImage = image;
    dimmer->setActive(true);
    EXPECT_FLOAT_EQ(image->alpha(), 0.4f);
    EXPECT_TRUE(Log::contains("Image alpha reduced to: 0.4"));
    dimmer->setActive(false);
    EXPECT_FLOAT_EQ(image->alpha(), 0.8f);
    EXPECT_TRUE(Log::contains("Image alpha restored to: 0.8"));

    make("Lonely", false)->addComponent<ImageAlphaController>();
    Object::findPath("Lonely")->setActive(true);
    EXPECT_TRUE(Log::contains("Target Image is not assigned. Please assign it in the Inspector."));
}

TEST_F(LevelScriptsTest, CourseTogglesAndCutSceneSwitches) {
    // A piece kept on its x and z.
    Object* post = make("Post");
    post->transform().setPosition({2, 1, 3});
    post->addComponent<ApplyNegativeXForce>();
    frames(1);
    // Pushed away on all three axes: x and z return to 2 and 3, while the new height of 4 is kept.
    post->transform().setPosition({-5, 4, 9});
    frames(1);
    EXPECT_EQ(post->transform().position(), glm::vec3(2, 4, 3));

    // Climbable surface, given only when there is one.
    Object* wall = make("Wall");
    wall->addComponent<BoxCollider>();
    auto* changer = wall->addComponent<MaterialChanger_>();
    frames(1);
    // Called first without a material, which must only log, and then with one, which must reach
    // the collider.
    changer->OnCollisionEnterss();
    EXPECT_TRUE(Log::contains("Climbable material not assigned!"));
    changer->climbableMaterial = PhysicsMaterial{0.0f, 0.0f};
    changer->OnCollisionEnterss();
    EXPECT_FLOAT_EQ(wall->getComponent<BoxCollider>()->material().friction, 0.0f);
    EXPECT_TRUE(Log::contains("Changed to Climbable!"));

    // Traffic while the runner is in the off-road zone.
    Object* traffic = make("Traffic", false);
    auto* offroad = make("Offroad")->addComponent<OfroadCube>();
    offroad->Traffic_ = traffic;
    offroad->onTriggerStay(*stranger);
    EXPECT_FALSE(traffic->activeSelf());
    offroad->onTriggerStay(*runner);
    EXPECT_TRUE(traffic->activeSelf());
    offroad->onTriggerExit(*runner);
    EXPECT_FALSE(traffic->activeSelf());

    // The car moves the cut-scene on.
    Object* first = make("First");
    Object* second = make("Second", false);
    Object* camOff = make("CameraOff");
    Object* gate = make("Gate");
    auto* cut = gate->addComponent<CutScene_Level5>();
    cut->stPart_ = first;
    cut->SecondPart_ = second;
    cut->CameraOff_ = camOff;
    cut->onTriggerEnter(*runner);
    EXPECT_TRUE(first->activeSelf());
    // The car gets no tag, only this name and a collider, and unlike the runner it moves the
    // cut-scene on.
    Object* car = make("Car_1_LOD1");
    cut->onTriggerEnter(*car->addComponent<BoxCollider>());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_FALSE(camOff->activeSelf());

    // The fail cut-scene takes the picture from the main camera.
    Object* main = make("Main Camera");
    main->tag = "MainCamera";
    auto* camera = main->addComponent<Camera>();
    make("FailCut", false)->addComponent<LevelFailCutScene>();
    Object::findPath("FailCut")->setActive(true);
    EXPECT_FALSE(camera->enabled());

    // The earthquake stops 2 s into the scene.
    Object* shaking = make("Shaking");
    auto* quake = shaking->addComponent<EarthquakeEffect>();
    make("QuakeOff")->addComponent<OffErathQuake>()->Cam_ = shaking;
    frames(1);
    // 1.9 s is just inside the two seconds and the further 0.2 s just past them.
    runFor(1.9);
    EXPECT_TRUE(quake->enabled());
    runFor(0.2);
    EXPECT_FALSE(quake->enabled());
}

TEST_F(LevelScriptsTest, GlassShattersWithItsSoundWhenTheRunnerRunsIn) {
    Object* sound = make("BreakSound", false);
    Object* glass = make("Glass");
    glass->addComponent<Breakable>();
    glass->addComponent<BrokeGlass>()->SoundBroke = sound;
    frames(1);
    // The stranger must neither start the sound nor use up the break, since the runner's touch
    // comes next on the same glass.
    glass->getComponent<BrokeGlass>()->onTriggerEnter(*stranger);
    EXPECT_FALSE(sound->activeSelf());
    glass->getComponent<BrokeGlass>()->onTriggerEnter(*runner);
    EXPECT_TRUE(sound->activeSelf());
    EXPECT_TRUE(glass->getComponent<Breakable>()->demolished());
}

} // namespace
