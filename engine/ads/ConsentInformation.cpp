/*
 * Simulates the consent flow by posting each request to the ads worker, which changes the shared
 * statuses under their mutex and then reports through the completion. A successful update() must
 * come before the form can succeed, and canRequestAds() follows from the resulting status.
 * Reachability and settings are sampled when a request is made, not when it is answered.
 */
#include "engine/ads/ConsentInformation.h"

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdsSdk.h"

#include <mutex>

namespace engine::ads {

namespace {

using ConsentStatus = ConsentInformation::ConsentStatus;
using PrivacyStatus = ConsentInformation::PrivacyOptionsRequirementStatus;

using State = AdsSdk::Consent;

State& state() {
    return AdsSdk::current().consent;
}

// The names are the ones AdNetwork accepts from the file.
ConsentStatus consentFromName(const std::string& name) {
    if (name == "notRequired") return ConsentStatus::NotRequired;
    if (name == "required") return ConsentStatus::Required;
    if (name == "obtained") return ConsentStatus::Obtained;
    return ConsentStatus::Unknown;
}

// "obtained" is a consent answer only, so here it gives Unknown like any other unlisted name.
PrivacyStatus privacyFromName(const std::string& name) {
    if (name == "notRequired") return PrivacyStatus::NotRequired;
    if (name == "required") return PrivacyStatus::Required;
    return PrivacyStatus::Unknown;
}

void complete(const ConsentInformation::Completion& onDone, std::optional<std::string> error) {
    if (onDone) onDone(error);
}

} // namespace

void ConsentInformation::update(const ConsentRequestParameters&, Completion onDone) {
    bool online = AdNetwork::reachable();
    AdNetwork::ConsentSettings settings = AdNetwork::consentSettings();
    AdNetwork::post([onDone = std::move(onDone), online, settings] {
        // Both failures return before the state is touched, so statuses from an earlier update
        // stay valid.
        if (!online) return complete(onDone, AdNetwork::kUnreachableError);
        if (!settings.updateError.empty()) return complete(onDone, settings.updateError);
        {
            // The inner block frees the mutex before the completion runs, so that callback can
            // call consentStatus() without deadlocking. A repeated update overwrites the status,
            // so Obtained falls back to Required if that is what the settings say.
            State& s = state();
            std::lock_guard lock(s.mutex);
            s.updated = true;
            s.consent = consentFromName(settings.status);
            s.privacy = privacyFromName(settings.privacyOptions);
        }
        complete(onDone, std::nullopt);
    });
}

ConsentInformation::PrivacyOptionsRequirementStatus ConsentInformation::privacyOptionsRequirementStatus() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.privacy;
}

ConsentInformation::ConsentStatus ConsentInformation::consentStatus() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.consent;
}

void ConsentInformation::loadAndShowConsentFormIfRequired(Completion onDone) {
    bool online = AdNetwork::reachable();
    std::string formError = AdNetwork::consentSettings().formError;
    AdNetwork::post([onDone = std::move(onDone), online, formError] {
        std::optional<std::string> error;
        {
            State& s = state();
            std::lock_guard lock(s.mutex);
            // The order of the checks matters: a status that needs no form completes without error
            // even when offline. The status is read here on the worker, so an update posted just
            // before this request is already taken into account.
            if (!s.updated)
                error = "The consent information has not been updated.";
            else if (s.consent != ConsentStatus::Required)
                error = std::nullopt; // no form needed
            else if (!online)
                error = AdNetwork::kUnreachableError;
            else if (!formError.empty())
                error = formError;
            else
                s.consent = ConsentStatus::Obtained;
        }
        complete(onDone, error);
    });
}

// With "required" configured this is false after the update and turns true once the form succeeds;
// Unknown also counts as no.
bool ConsentInformation::canRequestAds() {
    ConsentStatus status = consentStatus();
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

} // namespace engine::ads
