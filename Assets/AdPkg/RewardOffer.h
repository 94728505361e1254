#pragma once
#include <functional>
#include <string>

namespace engine {
class Component;
}

// The reward offer every ad-earned grant goes through: a rewarded ad when one is available (the
// ads service runs the grant once the reward is earned), else an interstitial shown at once with
// the grant given at once, else the ads service's no-ad message panel.
class RewardOffer {
public:
    // `withInterstitial` false leaves out the interstitial branch (rewarded ad, else the message).
    static void run(std::function<void()> grant, bool withInterstitial = true);
    // The same for a grant that belongs to `owner`: a grant that arrives after its owner is gone is dropped.
    static void run(engine::Component* owner, std::function<void()> grant, bool withInterstitial = true);
    // The revive offer of the play scenes: a rewarded ad that runs `revive` once earned, else an
    // interstitial shown at once with the game running again (time scale 1) and `afterInterstitial`
    // run, else the no-ad message panel. False (and nothing shown) when the run has no ads service.
    static bool revive(engine::Component* owner, std::function<void()> revive,
                       const std::function<void()>& afterInterstitial);
    // Finishes a grant: the reward panel with its text.
    static void showReward(const std::string& text);
};
