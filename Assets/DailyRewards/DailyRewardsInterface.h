#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Object;
class Text;
} // namespace engine

class DailyRewards;
class DailyRewardUI;

// The daily reward panel, on the same object as its DailyRewards core: shows the days, the claim
// button and the reward pop-up; a claimed coin reward is added to the profile's coins. The test
// panel, the test buttons and the stored test offset work only with `isDebug` set. The status text of
// the button that opens the panel (`textTimeDueBtn`) is shown only while the panel is shut.
class DailyRewardsInterface : public engine::Behaviour {
public:
    engine::Ref<engine::Object> canvas; // the whole panel
    bool isDebug = false;
    engine::Ref<engine::Object> panelDebug;
    engine::Ref<engine::Button> buttonAdvanceDay, buttonAdvanceHour, buttonReset, buttonReloadScene;
    engine::Ref<engine::Object> panelReward;
    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::Image> imageReward;
    engine::Ref<engine::Button> buttonCloseReward, buttonClaim, buttonClose, buttonCloseWindow;
    engine::Ref<engine::Text> textTimeDue, textTimeDueBtn;
    std::vector<engine::Ref<engine::Object>> days; // day objects, day 1 first, each with a DailyRewardUI

    int DoubleReward = 0;
    bool readyToClaim = false;
    std::vector<engine::Ref<DailyRewardUI>> dailyRewardsUI;
    engine::Ref<DailyRewards> dailyRewards;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void OnClaimPrize(int day);
    void OnInitialize(bool error, const std::string& message);
    void DoubleCoinsReward();
    void UpdateUI();

private:
    void countdown();
    void setStatus(const std::string& text);
    void wire(const engine::Ref<engine::Button>& button, void (DailyRewardsInterface::*fn)());
    void claim();
    void closeReward();
    void close();
    void advanceDay();
    void advanceHour();
    void reset();
    void reloadScene();
};
