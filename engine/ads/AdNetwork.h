#pragma once
// The simulated ad network behind the ads SDK stand-in. Its behaviour is read from "ads-network.json"
// in the data folder; a missing file means the defaults, every key may be left out, and // comments
// are allowed:
//
//   {
//     "reachable": true,              // false: every load and the consent update fail
//     "seed": 1,                      // seeds the draws of fill probabilities
//     "appOpen":      {"fill": true, "latency": 0.5, "error": "No fill."},
//     "banner":       {"fill": 0.8,  "latency": 0.5, "error": "No fill."},
//     "interstitial": {...},
//     "rewarded":     {...},
//     "consent": {
//       "status": "notRequired",          // after an update: "unknown", "notRequired", "required",
//       "obtained" "privacyOptions": "notRequired",  // after an update: "unknown", "notRequired", "required"
//       "updateError": "",                // not empty: the consent update fails with this message
//       "formError": ""                   // not empty: the consent form fails with this message
//     }
//   }
//
// Per format: "fill" is true, false or the probability (0 to 1) that a load fills; "latency" is the real
// seconds until the load's completion (at most kLongestLatency: a longer one is cut to it with a
// warning); "error" is the message of a load that did not fill.
// Defaults: everything fills after 0.5 s, the network is reachable, consent is not required.
// A damaged file (nested deeper than JsonFile allows too), or anything but a regular file in its place,
// is reported with an error line naming it, and the defaults are used; a field of the wrong kind is
// reported with the file and the field, and keeps its default.

#include "engine/ads/AdFormat.h"

#include <filesystem>
#include <functional>
#include <string>

namespace engine::ads {

class AdNetwork {
public:
    struct FormatSettings {
        double fill = 1.0;
        double latency = 0.5;
        std::string error = "No fill.";
    };
    struct ConsentSettings {
        std::string status = "notRequired";
        std::string privacyOptions = "notRequired";
        std::string updateError;
        std::string formError;
    };

    // The longest latency a format may have, in seconds.
    static constexpr double kLongestLatency = 60.0;
    // The message of every request made while the network is unreachable.
    static constexpr const char* kUnreachableError = "Network unreachable.";

    // Reads ads-network.json from the data folder (defaults when it is missing) and restarts the fill
    // draws from the file's seed.
    static void configure(const std::filesystem::path& dataDir);
    // The device's own reachability, asked at every request besides the file's "reachable" (for example
    // the engine's Device::internetReachable). None set: reachable.
    static void setReachabilityProbe(std::function<bool()> probe);
    static bool reachable();

    static FormatSettings formatSettings(AdFormat format);
    static ConsentSettings consentSettings();

    // Asks the network for an ad of the format. After the format's latency, `done` runs on the worker
    // thread with "" when the ad filled, else the error message.
    static void request(AdFormat format, const std::string& unitId,
                        std::function<void(const std::string&)> done);
    // Runs a callback on the SDK's worker thread after a delay in real seconds.
    static void post(std::function<void()> callback, double delaySeconds = 0);
    // Blocks until no callback is pending or running on the worker (for tests and shutdown).
    static void waitIdle();
};

} // namespace engine::ads
