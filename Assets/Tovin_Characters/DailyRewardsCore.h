#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Device.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <chrono>
#include <cstdint>
#include <string>

// A date and time as the daily reward keeps it: an instant counted in 100 ns ticks, which reaches
// back to the minimum date (1 January of the year 1) that stands for "never claimed".
using RewardTicks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
using RewardTime = std::chrono::time_point<std::chrono::system_clock, RewardTicks>;

// The single-instance base of the daily reward's timing core `T`: the first core created becomes
// `instance` and a later one destroys its own object; with `isSingleton` the first core's object is
// kept across scene loads (its whole root, so leave it off for a core that sits inside a menu
// canvas). It also keeps the core's clock: `now` is read from the device when the core starts and
// when the application pauses or resumes, and advanced by the frame time in between.
template <class T> class DailyRewardsCore : public engine::Behaviour {
public:
    static inline engine::Ref<T> instance;

    bool isSingleton = true;
    RewardTime now{};
    bool isInitialized = false;
    // Raised once the clock is initialised: (error, message).
    engine::Event<bool, const std::string&> onInitialize;

    void fields(engine::Fields& f) override { f("isSingleton", isSingleton); }

    void awake() override {
        if (!instance) {
            instance = static_cast<T*>(this);
            if (isSingleton) engine::Object::dontDestroyOnLoad(&object());
        } else if (instance.get() != this) {
            engine::Object::destroy(&object());
        }
    }

    bool isInstance() const { return instance.get() == this; }

    void initializeClock() {
        now = std::chrono::floor<RewardTicks>(engine::Device::now());
        isInitialized = true;
    }

    // Advances the clock by a frame's real duration.
    void tickClock(float seconds) {
        if (isInitialized)
            now +=
                std::chrono::round<RewardTicks>(std::chrono::duration<double>(static_cast<double>(seconds)));
    }
};
