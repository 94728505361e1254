#include "EngineFixture.h"

#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/Object.h"
#include "engine/core/Ops.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/ui/UiEvents.h"

#include <atomic>
#include <filesystem>
#include <vector>

using namespace engine;

namespace {
class AdPresenterTest : public EngineFixture {
protected:
    AdPresenterTest() { serviceDelaysInRunTime = true; }
    void SetUp() override {
        EngineFixture::SetUp();
        ads::AdNetwork::configure(dataDir);
    }
    void TearDown() override {
        ads::AdNetwork::waitIdle();
        EngineFixture::TearDown();
    }
    // An interstitial of the stand-in, loaded and handed to the main thread.
    std::shared_ptr<ads::InterstitialAd> loadInterstitial() {
        std::shared_ptr<ads::InterstitialAd> ad;
        ads::InterstitialAd::load(ads::MobileAds::testUnitId(ads::AdFormat::Interstitial),
                                  [&](std::shared_ptr<ads::InterstitialAd> a, const std::string&) {
                                      ads::MobileAds::runOnMainThread([&, a] { ad = a; });
                                  });
        runFor(0.5); // the network's latency, in the run's own time
        frames(1);
        return ad;
    }
};

// Everything of a game that moves with time: frames, physics steps, a repeated call, sequences waiting
// in game time and in unscaled time, and what it hears of the application's pause.
class Mover : public Behaviour {
public:
    int updates = 0, steps = 0, calls = 0, gameWaits = 0, unscaledWaits = 0;
    std::vector<bool> pauses;
    void ops(Ops& o) override { o("Call", &Mover::Call); }
    void Call() { ++calls; }
    void start() override {
        invokeRepeating("Call", 0.1f, 0.1f);
        startSequence(inGameTime());
        startSequence(inUnscaledTime());
    }
    void update() override { ++updates; }
    void fixedUpdate() override { ++steps; }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    int moves() const { return updates + steps + calls + gameWaits + unscaledWaits; }

private:
    Sequence inGameTime() {
        for (;;) {
            co_await WaitForSeconds{0.1f};
            ++gameWaits;
        }
    }
    Sequence inUnscaledTime() {
        for (;;) {
            co_await WaitForSecondsRealtime{0.1f};
            ++unscaledWaits;
        }
    }
};
} // namespace

// As on a phone, where a full-screen ad sends the game to the background: from the ad's show to its
// close nothing of the game moves and the game hears of the pause and the resume; the ad's countdown
// and close control go on in real time, and the game moves again from the frame after the close.
TEST_F(AdPresenterTest, NothingOfTheGameMovesBehindAFullScreenAd) {
    auto* game = Object::create("Game")->addComponent<Mover>();
    auto ad = loadInterstitial();
    ASSERT_TRUE(ad);
    frames(30);
    ASSERT_GT(game->steps, 0);
    ASSERT_GT(game->calls * game->gameWaits * game->unscaledWaits, 0);

    ad->show(); // from game code, between two frames
    const int moves = game->moves();
    const double gameTime = Time::timePrecise();
    const double unscaled = Time::unscaledTimePrecise();
    const double real = Time::realtimeSinceStartup();
    frames(120);
    EXPECT_EQ(game->moves(), moves);
    EXPECT_EQ(Time::timePrecise(), gameTime);
    EXPECT_EQ(Time::unscaledTimePrecise(), unscaled);
    EXPECT_NEAR(Time::realtimeSinceStartup(), real + 2.0, 1e-9);
    EXPECT_EQ(game->pauses, std::vector<bool>{true});
    ASSERT_TRUE(Object::find("AdOverlay"));

    frames(60); // the close control comes after 3 s of the ad
    ASSERT_EQ(UiEvents::pressAsTouch("AdOverlay/Close"), "");
    frames(2); // the touch goes down, then up: the click closes the ad within a held frame
    EXPECT_FALSE(ads::AdDisplay::current());
    EXPECT_EQ(game->moves(), moves);
    EXPECT_EQ(game->pauses, std::vector<bool>{true});
    frames(1);
    EXPECT_EQ(game->pauses, (std::vector<bool>{true, false}));
    EXPECT_NEAR(Time::timePrecise(), gameTime + kDt, 1e-9);
    EXPECT_GT(game->updates, 0);
    frames(12);
    EXPECT_GT(game->calls * game->gameWaits * game->unscaledWaits, 0);
    EXPECT_GT(game->moves(), moves + 13);
}

TEST_F(AdPresenterTest, AShownAdCoversTheGameUntilItsCloseControlIsPressed) {
    std::atomic<bool> closed{false};
    auto ad = loadInterstitial();
    ASSERT_TRUE(ad);
    ad->setClosedHandler([&] { closed = true; });
    ad->show();
    frames(1);
    ASSERT_TRUE(Object::find("AdOverlay"));
    // The close control is there but not usable for the first seconds.
    EXPECT_NE(UiEvents::pressAsTouch("AdOverlay/Close").find("not interactable"), std::string::npos);
    frames(180);
    EXPECT_EQ(UiEvents::pressAsTouch("AdOverlay/Close"), "");
    frames(2);
    ads::AdNetwork::waitIdle();
    frames(2);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Object::find("AdOverlay"));
}
