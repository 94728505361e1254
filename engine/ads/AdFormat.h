#pragma once
#include <string_view>

namespace engine::ads {

// The ad formats of the ads SDK stand-in.
enum class AdFormat { AppOpen, Banner, Interstitial, Rewarded };

// The format's key in ads-network.json: "appOpen", "banner", "interstitial", "rewarded".
constexpr std::string_view formatKey(AdFormat format) {
    switch (format) {
    case AdFormat::AppOpen:
        return "appOpen";
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    }
    return "?";
}

} // namespace engine::ads
