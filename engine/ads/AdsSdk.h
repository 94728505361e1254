#pragma once
#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdFormat.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdPresenter.h"
#include "engine/ads/CallbackWorker.h"
#include "engine/ads/ConsentInformation.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

namespace engine::ads {

// An engine's ads SDK stand-in: the simulated network, what is on screen, the consent answers, the
// presenter that shows them with widgets, and the worker thread its callbacks come from (read through
// AdNetwork, AdDisplay, ConsentInformation and the ad classes). The worker is declared last, so it is
// joined before anything its callbacks reach goes away.
class AdsSdk {
public:
    static constexpr size_t kFormats = 4;

    struct NetworkConfig {
        std::array<AdNetwork::FormatSettings, kFormats> formats;
        AdNetwork::ConsentSettings consent;
        bool reachable = true;
        uint64_t seed = 1;
    };
    struct Network {
        std::mutex mutex;
        NetworkConfig config;
        std::mt19937 rng{1};
        std::function<bool()> probe;
    };
    struct Shown {
        AdDisplay::Overlay overlay;
        std::function<void()> onEarned;
        std::function<void()> onClosed;
    };
    struct Display {
        std::mutex mutex;
        std::optional<Shown> shown;
        std::vector<AdDisplay::Banner> banners;
        int nextBannerId = 1;
    };
    struct Consent {
        std::mutex mutex;
        bool updated = false;
        ConsentInformation::ConsentStatus consent = ConsentInformation::ConsentStatus::Unknown;
        ConsentInformation::PrivacyOptionsRequirementStatus privacy =
            ConsentInformation::PrivacyOptionsRequirementStatus::Unknown;
    };

    static AdsSdk& current();

    Network network;
    Display display;
    Consent consent;
    AdPresenter presenter;
    CallbackWorker worker{"ads SDK"};
};

} // namespace engine::ads
