#pragma once
#include "engine/core/Behaviour.h"

#include <optional>
#include <string>

// Asks the ads SDK's consent service for the user's consent when its scene starts (online only):
// updates the consent information and, when privacy options are required and consent is not yet
// obtained, shows the consent form. The ads service neither calls nor waits for it.
class Consent_Form : public engine::Behaviour {
public:
    void start() override;

private:
    static void OnConsentInfoUpdated(const std::optional<std::string>& error);
};
