#pragma once
#include <string>
#include <vector>

namespace engine::ads {

// What a consent-information update is asked with. The simulated consent service takes its answer
// from ads-network.json; these parameters are accepted as a real service's are, and this machine is
// never one of the listed test devices, so the debug geography changes nothing.
struct ConsentRequestParameters {
    enum class DebugGeography { Disabled, EEA, NotEEA };
    struct DebugSettings {
        DebugGeography debugGeography = DebugGeography::Disabled;
        std::vector<std::string> testDeviceHashedIds;
    };

    bool tagForUnderAgeOfConsent = false;
    DebugSettings debugSettings;
};

} // namespace engine::ads
