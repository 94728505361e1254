/*
 * Connects the reward core to the panel's widgets. Once the core reports through onInitialize, the
 * panel is redrawn and opened or left shut; after that update ticks the core's clock and countdown
 * waits for the next day. UpdateUI is the one place that turns the core's state into day states,
 * buttons and readyToClaim, so whatever changes that state has to lead back to it. Coins are paid
 * in OnClaimPrize, the listener for the core's claim event, and not in the button handler.
 */
#include "DailyRewards/DailyRewardsInterface.h"

#include "DailyRewards/DailyRewardUI.h"
#include "DailyRewards/DailyRewards.h"
#include "QV_AllData/QV_HiddenData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(DailyRewardsInterface);

using engine::Log;

namespace {
void setOn(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->object().setActive(on);
}
} // namespace

void DailyRewardsInterface::fields(engine::Fields& f) {
    f("canvas", canvas);
    f("isDebug", isDebug);
    f("panelDebug", panelDebug);
    f("buttonAdvanceDay", buttonAdvanceDay);
    f("buttonAdvanceHour", buttonAdvanceHour);
    f("buttonReset", buttonReset);
    f("buttonReloadScene", buttonReloadScene);
    f("panelReward", panelReward);
    f("textReward", textReward);
    f("imageReward", imageReward);
    f("buttonCloseReward", buttonCloseReward);
    f("buttonClaim", buttonClaim);
    f("buttonClose", buttonClose);
    f("buttonCloseWindow", buttonCloseWindow);
    f("textTimeDue", textTimeDue);
    f("textTimeDueBtn", textTimeDueBtn);
    f("days", days);
}

void DailyRewardsInterface::ops(engine::Ops& o) {
    o("DoubleCoinsReward", &DailyRewardsInterface::DoubleCoinsReward);
    o("UpdateUI", &DailyRewardsInterface::UpdateUI);
}

void DailyRewardsInterface::awake() {
    // The panel starts shut; OnInitialize decides whether it opens.
    engine::setActiveIfPresent(canvas, false);
    dailyRewards = getComponent<DailyRewards>();
    if (!dailyRewards) {
        Log::error("DailyRewardsInterface on \"" + object().path() +
                   "\": no DailyRewards on the same object");
        return;
    }
    // The core counts its debugTime only with this permission, so it is handed over as soon as the
    // core is found.
    dailyRewards->debugAllowed = isDebug;
}

// Pairs with onDisable: the same two handlers are added and removed, so a disabled panel neither
// pays out claims nor opens itself.
void DailyRewardsInterface::onEnable() {
    if (!dailyRewards) return;
    dailyRewards->onClaimPrize.add(this, &DailyRewardsInterface::OnClaimPrize);
    dailyRewards->onInitialize.add(this, &DailyRewardsInterface::OnInitialize);
}

void DailyRewardsInterface::onDisable() {
    if (!dailyRewards) return;
    dailyRewards->onClaimPrize.remove(this, &DailyRewardsInterface::OnClaimPrize);
    dailyRewards->onInitialize.remove(this, &DailyRewardsInterface::OnInitialize);
}

void DailyRewardsInterface::start() {
    if (!dailyRewards) return;
    const auto& rewards = dailyRewards->rewards;
    // Stops at the shorter list: with 7 rewards and 5 day objects, only days 1 to 5 are set up.
    for (size_t i = 0; i < rewards.size() && i < days.size(); ++i) {
        DailyRewardUI* ui = days[i] ? days[i]->getComponent<DailyRewardUI>() : nullptr;
        if (!ui) {
            Log::warning("DailyRewardsInterface: day object " + std::to_string(i + 1) +
                         " has no DailyRewardUI");
            continue;
        }
        ui->day = static_cast<int>(i) + 1;
        ui->reward = rewards[i];
        ui->Initialize();
        // A skipped day object leaves no gap here, so a position in this list need not match its
        // day; UpdateUI goes by ui->day instead.
        dailyRewardsUI.emplace_back(ui);
    }
    engine::setActiveIfPresent(panelDebug, isDebug);
    setOn(buttonClose, false);
    wire(buttonClaim, &DailyRewardsInterface::claim);
    wire(buttonCloseReward, &DailyRewardsInterface::closeReward);
    wire(buttonClose, &DailyRewardsInterface::close);
    wire(buttonCloseWindow, &DailyRewardsInterface::close);
    // The test buttons get their handlers only in debug mode; otherwise a press does nothing here.
    if (isDebug) {
        wire(buttonAdvanceDay, &DailyRewardsInterface::advanceDay);
        wire(buttonAdvanceHour, &DailyRewardsInterface::advanceHour);
        wire(buttonReset, &DailyRewardsInterface::reset);
        wire(buttonReloadScene, &DailyRewardsInterface::reloadScene);
    }
    UpdateUI();
}

void DailyRewardsInterface::onDestroy() {
    for (auto* b : {&buttonClaim, &buttonCloseReward, &buttonClose, &buttonCloseWindow, &buttonAdvanceDay,
                    &buttonAdvanceHour, &buttonReset, &buttonReloadScene})
        if (*b) (*b)->onClick.removeListener(this);
}

// Passes `this` as the listener's owner, the key by which onDestroy removes it again. Handlers are
// wired only after start has found the core, which is why most of them use dailyRewards without a
// check.
void DailyRewardsInterface::wire(const engine::Ref<engine::Button>& button,
                                 void (DailyRewardsInterface::*fn)()) {
    if (button) button->onClick.addListener([this, fn] { (this->*fn)(); }, this);
}

void DailyRewardsInterface::update() {
    // The button's status line repeats the panel's own, so it shows only while the panel is shut.
    if (textTimeDueBtn) textTimeDueBtn->setEnabled(!(canvas && canvas->activeInHierarchy()));
    if (!dailyRewards) return;
    // Unscaled time keeps the clock running while the game's time scale is 0. The tick comes first
    // so that countdown sees the advanced time.
    dailyRewards->tickClock(engine::Time::unscaledDeltaTime());
    countdown();
}

// Does nothing while a reward waits. When the time runs out it calls UpdateUI, which sets
// readyToClaim again from what the core really offers; if that is nothing, the flag falls back to
// false and the next frame tries again.
void DailyRewardsInterface::countdown() {
    if (readyToClaim) return;
    if (dailyRewards->GetTimeDifference().count() <= 0) {
        readyToClaim = true;
        UpdateUI();
    } else {
        setStatus("");
    }
}

void DailyRewardsInterface::setStatus(const std::string& text) {
    if (textTimeDue) textTimeDue->text = text;
    if (textTimeDueBtn) textTimeDueBtn->text = text;
}

void DailyRewardsInterface::UpdateUI() {
    if (!dailyRewards) return;
    // Must come before the two reads below, as it brings availableReward and lastReward up to
    // date.
    dailyRewards->CheckRewards();
    const int available = dailyRewards->availableReward;
    const int last = dailyRewards->lastReward;
    for (const auto& ui : dailyRewardsUI) {
        if (!ui) continue;
        // The available day is tested first, so it wins over CLAIMED. With available 4 and last 3,
        // days 1 to 3 are claimed, 4 can be claimed and later ones are locked; with available 1
        // and last 7, day 1 can still be claimed.
        ui->state = ui->day == available ? DailyRewardState::UNCLAIMED_AVAILABLE
                    : ui->day <= last    ? DailyRewardState::CLAIMED
                                         : DailyRewardState::UNCLAIMED_UNAVAILABLE;
        ui->Refresh();
    }
    const bool isRewardAvailableNow = available > 0;
    // Claim and close exclude each other: while a reward waits, buttonClose is hidden, though
    // buttonCloseWindow still shuts the panel.
    setOn(buttonClaim, isRewardAvailableNow);
    setOn(buttonClose, !isRewardAvailableNow);
    if (isRewardAvailableNow) setStatus("You can claim your reward!");
    readyToClaim = isRewardAvailableNow;
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string& message) {
    if (error) {
        Log::warning("DailyRewardsInterface: the timer reported an error: " + message);
        return;
    }
    // Refreshes first, because the next line reads availableReward. With keepOpen false and
    // nothing available, the panel stays shut.
    UpdateUI();
    engine::setActiveIfPresent(canvas, dailyRewards->keepOpen || dailyRewards->availableReward > 0);
    countdown();
}

void DailyRewardsInterface::OnClaimPrize(int day) {
    engine::setActiveIfPresent(panelReward, true);
    Log::info("ClaimHere");
    const Reward r = dailyRewards->GetReward(day);
    if (imageReward) imageReward->sprite = r.sprite;
    // Only an amount above 0 reaches the coin balance; 100 with unit "Coins" reads "You got 100
    // Coins!", while an amount of 0 shows the unit alone.
    if (r.reward > 0) {
        if (textReward) textReward->text = "You got " + std::to_string(r.reward) + " " + r.unit + "!";
        QV_HiddenData::instance.addCoins(r.reward);
        // Kept so that DoubleCoinsReward can work from the amount just paid.
        DoubleReward = r.reward;
        Log::info(std::to_string(r.reward));
    } else {
        if (textReward) textReward->text = "You got " + r.unit + "!";
    }
}

void DailyRewardsInterface::DoubleCoinsReward() {
    DoubleReward = QV_HiddenData::addToBalance(DoubleReward, DoubleReward);
    QV_HiddenData::instance.addCoins(DoubleReward);
    Log::info("Reward Doubled " + std::to_string(DoubleReward));
}

void DailyRewardsInterface::claim() {
    dailyRewards->GiveRewardDon();
    readyToClaim = false;
    UpdateUI();
}

void DailyRewardsInterface::closeReward() {
    engine::setActiveIfPresent(panelReward, false);
    // With keepOpen false, shutting the pop-up shuts the whole panel too.
    engine::setActiveIfPresent(canvas, dailyRewards && dailyRewards->keepOpen);
}

void DailyRewardsInterface::close() {
    engine::setActiveIfPresent(canvas, false);
}

// Moves the core's test offset, not the device clock. Two presses without a claim between them add
// 48 hours, enough of a gap to start the cycle again at day 1.
void DailyRewardsInterface::advanceDay() {
    dailyRewards->debugTime += std::chrono::duration_cast<RewardTicks>(std::chrono::hours(24));
    UpdateUI();
}

void DailyRewardsInterface::advanceHour() {
    dailyRewards->debugTime += std::chrono::duration_cast<RewardTicks>(std::chrono::hours(1));
    UpdateUI();
}

void DailyRewardsInterface::reset() {
    dailyRewards->Reset();
    // Lets countdown look at the core again on the next update, which then redraws the panel if a
    // day can be claimed.
    readyToClaim = false;
}

void DailyRewardsInterface::reloadScene() {
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneName());
}
