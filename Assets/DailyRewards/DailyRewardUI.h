#pragma once
#include "DailyRewards/Reward.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Object;
class Text;
} // namespace engine

enum class DailyRewardState { UNCLAIMED_AVAILABLE, UNCLAIMED_UNAVAILABLE, CLAIMED };

// One day of the daily reward panel: its caption, its reward and its look (claimed, claimable now,
// or not yet).
class DailyRewardUI : public engine::Behaviour {
public:
    bool showRewardName = false;
    engine::Ref<engine::Text> textDay, textReward;
    engine::Ref<engine::Image> imageReward;
    engine::Ref<engine::Object> colorClaim;     // the claimed look
    engine::Ref<engine::Object> colorUnclaimed; // the claimable look

    int day = 0; // 1-based
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;

    void fields(engine::Fields& f) override;
    void awake() override;
    void onEnable() override;

    void Initialize();
    // Shows the look of the current state.
    void Refresh();
};
