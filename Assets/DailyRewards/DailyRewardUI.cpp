/*
 * Turns a day's number, reward and claim state into texts and highlight objects. Initialize writes
 * the captions and Refresh switches the highlights, so the fields must be filled before either is
 * called.
 */
#include "DailyRewards/DailyRewardUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(DailyRewardUI);

void DailyRewardUI::fields(engine::Fields& f) {
    f("showRewardName", showRewardName);
    f("textDay", textDay);
    f("textReward", textReward);
    f("imageReward", imageReward);
    f("colorClaim", colorClaim);
    f("colorUnclaimed", colorUnclaimed);
}

void DailyRewardUI::awake() {
    if (colorUnclaimed) colorUnclaimed->setActive(false);
}

// The panel sets the state while its days are still hidden, before they first wake: show it.
void DailyRewardUI::onEnable() {
    Refresh();
}

void DailyRewardUI::Initialize() {
    if (textDay) textDay->text = "Day " + std::to_string(day);
    // A reward of 50 shows as "50" unless names are wanted; an amount of zero or less falls back
    // to the description.
    if (textReward)
        textReward->text =
            showRewardName || reward.reward <= 0 ? reward.describe() : std::to_string(reward.reward);
}

void DailyRewardUI::Refresh() {
    // UNCLAIMED_UNAVAILABLE matches neither test, so both highlights are switched off.
    const bool claimed = state == DailyRewardState::CLAIMED;
    const bool available = state == DailyRewardState::UNCLAIMED_AVAILABLE;
    if (colorClaim) colorClaim->setActive(claimed);
    if (colorUnclaimed) colorUnclaimed->setActive(available);
}
