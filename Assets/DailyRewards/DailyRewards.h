#pragma once
#include "DailyRewards/Reward.h"
#include "QV_AllData/StoredKeys.h"
#include "Tovin_Characters/DailyRewardsCore.h"

#include <optional>
#include <string>
#include <vector>

// The daily reward's timing core: one reward per day from the cycle `rewards` (day 1 first).
// Claiming on consecutive days walks along the cycle, a gap of 48 hours or more starts it again at
// day 1, and after the last day it restarts. It runs on the local device clock; the test offset
// `debugTime` is used only when the panel on the same object allows it (its isDebug).
class DailyRewards : public DailyRewardsCore<DailyRewards> {
public:
    static constexpr const char* LAST_REWARD_TIME = StoredKeys::LastRewardTime;
    static constexpr const char* LAST_REWARD = StoredKeys::LastReward;
    static constexpr const char* DEBUG_TIME = StoredKeys::DebugTime;
    // Stands for "never claimed".
    static constexpr RewardTime kMinimumDate =
        std::chrono::time_point_cast<RewardTicks>(std::chrono::sys_days{std::chrono::year{1} / 1 / 1});
    // A stored test offset beyond this many hours (about a century) is treated as damaged.
    static constexpr int kMaxDebugHours = 24 * 366 * 100;

    std::vector<Reward> rewards;
    RewardTime lastRewardTime = kMinimumDate;
    int availableReward = 0; // day that can be claimed now (1-based); 0 = nothing
    int lastReward = 0;      // last claimed day (1-based); 0 = none
    bool keepOpen = true;    // keep the panel open even when nothing can be claimed
    engine::Event<int> onClaimPrize;
    RewardTicks debugTime{0};
    bool debugAllowed = false;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void start() override;
    void onApplicationPause(bool paused) override;

    void CheckRewards();
    // Claims the available day.
    void GiveRewardDon();
    void ClaimPrize() { GiveRewardDon(); }
    // Time until the next day can be claimed (0 or less: now).
    RewardTicks GetTimeDifference() const;
    // The reward of a day (1-based); an empty reward for a day outside the cycle.
    Reward GetReward(int day) const;
    // Forgets every claim and the test offset.
    void Reset();

    // Local date and time with its UTC offset: yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm (or -hh:mm).
    static std::string formatTime(RewardTime time, int utcOffsetMinutes);
    // Exactly the form above, whatever the device's language; nothing for any other text.
    static std::optional<RewardTime> parseTime(const std::string& text);

private:
    void treatAsNeverClaimed();
    // Set when a damaged stored test offset was met: the last claim is ignored until the next claim.
    bool ignoreStoredClaim_ = false;
    std::string reportedDamage_; // the damaged record last reported, reported once
};
