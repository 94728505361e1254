#pragma once
#include "engine/ads/ConsentRequestParameters.h"

#include <functional>
#include <optional>
#include <string>

namespace engine::ads {

// The consent service of the ads SDK stand-in. Its answers come from the "consent" part of
// ads-network.json (by default consent is not required). Completions run on the SDK's worker thread
// with the error's message, or with none.
class ConsentInformation {
public:
    enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
    enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    // Asks for the user's consent information; on success the statuses below hold the answer.
    // Fails while the network is unreachable, or with the configured update error.
    static void update(const ConsentRequestParameters& parameters, Completion onDone);
    static PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus();
    static ConsentStatus consentStatus();
    // Shows the consent form when consent is required; the simulated user gives consent, so the status
    // becomes obtained. Completes at once without a form when none is required; fails before a successful
    // update, while the network is unreachable, or with the configured form error.
    static void loadAndShowConsentFormIfRequired(Completion onDone);
    // True once consent is obtained or not required.
    static bool canRequestAds();
};

} // namespace engine::ads
