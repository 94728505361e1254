#pragma once
#include "Tovin_Characters/DailyRewardsCore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <chrono>
#include <optional>
#include <string>

namespace engine {
class Text;
}

namespace Talmereth {

// The prize wheel's free-spin countdown label: 30 minutes from its time stamp (the stored "TIMER_KEY",
// now when there is none). At zero it hides itself and starts its stamp again; it grants nothing. The
// stamp is stored when the application is paused.
//
// The stamp is stored as "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm" (local time with its offset), the form
// the daily reward stores too; the older local text "M/d/yyyy h:mm:ss AM" is still read.
class TimerForSpin : public engine::Behaviour {
public:
    static constexpr const char* TIMER_KEY = "TIMER_KEY";
    static constexpr std::chrono::minutes nextFreeTurn{30};

    engine::Ref<engine::Text> timerText;
    RewardTicks remainingTime{0};
    RewardTime timeStamp{};

    void fields(engine::Fields& f) override;
    void onEnable() override;
    void update() override;
    void onApplicationPause(bool paused) override;

    void ActivateFreeSpin();

    // "Next Free Spin: 0:29:59".
    static std::string describe(RewardTicks remaining);
    // A stored stamp in either form; nothing for other text.
    static std::optional<RewardTime> parseStamp(const std::string& text, int utcOffsetMinutes);
    // The earliest stamp, for one that cannot be read.
    static constexpr RewardTime kEarliest =
        std::chrono::time_point_cast<RewardTicks>(std::chrono::sys_days{std::chrono::year{1} / 1 / 1});
};

} // namespace Talmereth
