/*
 * Runs a sequence that counts a shared counter down in one second steps, shows the last few
 * numbers and then asks the ads manager for an ad, over and over until the shared flag ends it.
 */
#include "Brask/AdCountdown.h"

#include "AdPkg/AdsManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

ENGINE_COMPONENT(AdCountdown);

namespace {
constexpr float kSecondsBetweenAds = 40.0f;
constexpr float kShownFrom = 3.0f;
} // namespace

void AdCountdown::fields(engine::Fields& f) {
    f("countdownText", countdownText);
    f("adMessageText", adMessageText);
}

void AdCountdown::start() {
    // The flag is static and survives scene changes; left true, it would end the new sequence at
    // once.
    missionFailed = false;
    startSequence(Countdown());
}

engine::Sequence AdCountdown::Countdown() {
    while (!missionFailed) {
        counter = kSecondsBetweenAds;
        while (counter > 0.0f) {
            if (missionFailed) co_return;
            const bool shown = counter <= kShownFrom;
            // Set on every step, so the display also disappears when the counter is put back above
            // 3 from outside.
            showDisplay(shown);
            // The cast drops fractions: a counter set to 2.5 shows "2".
            if (shown && adMessageText) adMessageText->text = std::to_string(static_cast<int>(counter));
            co_await engine::WaitForSeconds{1.0f};
            counter -= 1.0f;
        }
        // The flag is not looked at here: an ad due now is shown even if the flag was just set.
        ShowAd();
        co_await engine::WaitForSeconds{1.0f};
    }
}

void AdCountdown::ShowAd() {
    if (AdsManager::instance) AdsManager::instance->showadDirect();
    showDisplay(false);
    engine::Log::info("ad cakl");
}

void AdCountdown::showDisplay(bool on) {
    if (countdownText) countdownText->setActive(on);
}
