/*
 * Runs the consent check as one chain of callbacks: start requests an update, the answer moves to
 * the main thread, and OnConsentInfoUpdated decides whether a form is loaded. The handlers are
 * static or capture no component, so the chain can finish after the scene is gone.
 */
#include "AdPkg/Consent_Form.h"

#include "engine/ads/ConsentInformation.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(Consent_Form);

using engine::ads::ConsentInformation;
using engine::ads::ConsentRequestParameters;

void Consent_Form::start() {
    // Offline, the check is skipped and not repeated until start runs again.
    if (!engine::Device::internetReachable()) return;
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings.debugGeography = ConsentRequestParameters::DebugGeography::EEA;
    parameters.debugSettings.testDeviceHashedIds = {""};
    // The completion comes on the SDK's thread; the answer is looked at on the main thread.
    ConsentInformation::update(parameters, [](const std::optional<std::string>& error) {
        // The error is captured by copy, since the referenced argument may be gone when the queued
        // job runs.
        engine::ads::MobileAds::runOnMainThread([error] { OnConsentInfoUpdated(error); });
    });
}

void Consent_Form::OnConsentInfoUpdated(const std::optional<std::string>& error) {
    if (error) return;
    // Both conditions are needed: consent already obtained skips the form even where privacy
    // options are required.
    if (ConsentInformation::privacyOptionsRequirementStatus() ==
            ConsentInformation::PrivacyOptionsRequirementStatus::Required &&
        ConsentInformation::consentStatus() != ConsentInformation::ConsentStatus::Obtained) {
        engine::Log::info("CheckConsent..");
        ConsentInformation::loadAndShowConsentFormIfRequired([](const std::optional<std::string>& formError) {
            if (!formError) (void)ConsentInformation::canRequestAds();
        });
    } else {
        engine::Log::info("Consent are not required Here");
    }
}
