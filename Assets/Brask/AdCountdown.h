#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Object;
class Text;
} // namespace engine

// Forces an interstitial after 40 s of play and then every 41 s, showing "3", "2", "1" before each.
// The countdown runs in game time (it stands still while the game is paused). The open-world manager
// stops it with missionFailed and rewinds it through counter; both are shared by every countdown of the
// running engine and outlive the scene.
class AdCountdown : public engine::Behaviour {
public:
    static inline engine::EngineLocal<bool> missionFailed{false}; // true ends the running countdown
                                                                  // at its next check
    static inline engine::EngineLocal<float> counter{
        40.0f}; // seconds left until the next forced interstitial

    engine::Ref<engine::Object> countdownText; // shown during the last three seconds
    engine::Ref<engine::Text> adMessageText;   // the number shown

    void fields(engine::Fields& f) override;
    void start() override;

private:
    engine::Sequence Countdown();
    void ShowAd();
    void showDisplay(bool on);
};
