#include "EngineFixture.h"

#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvents.h"

#include <atomic>
#include <filesystem>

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
};
} // namespace

TEST_F(AdPresenterTest, AShownAdCoversTheGameUntilItsCloseControlIsPressed) {
    std::shared_ptr<ads::InterstitialAd> ad;
    std::atomic<bool> closed{false};
    ads::InterstitialAd::load(ads::MobileAds::testUnitId(ads::AdFormat::Interstitial),
                              [&](std::shared_ptr<ads::InterstitialAd> a, const std::string&) {
                                  ads::MobileAds::runOnMainThread([&, a] { ad = a; });
                              });
    runFor(0.5); // the network's latency, in the run's own time
    frames(1);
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
