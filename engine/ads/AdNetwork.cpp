#include "engine/ads/AdNetwork.h"

#include "engine/ads/AdsSdk.h"
#include "engine/ads/CallbackWorker.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Systems.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

namespace engine::ads {

namespace {

using nlohmann::json;

// The order must follow the enum: network() stores settings by position in this list, and
// indexOf() reads them by the enum's value. The assertion below checks only the count, so a swap
// would silently mix up the formats.
constexpr std::array kFormats{AdFormat::AppOpen, AdFormat::Banner, AdFormat::Interstitial,
                              AdFormat::Rewarded};
constexpr const char* kFileName = "ads-network.json";

static_assert(kFormats.size() == AdsSdk::kFormats);
using NetworkConfig = AdsSdk::NetworkConfig;
using State = AdsSdk::Network;

State& state() {
    return AdsSdk::current().network;
}

CallbackWorker& worker() {
    return AdsSdk::current().worker;
}

// Reads the fields of one file, reporting each bad field with the file and the field's path.
class ConfigReader {
public:
    explicit ConfigReader(std::string file) : file_(std::move(file)) {}

    void bad(const std::string& field, const char* expected) const {
        Log::error("ads: " + file_ + ": \"" + field + "\" " + expected + "; the default is used");
    }
    void unknown(const std::string& field) const {
        Log::warning("ads: " + file_ + ": unknown key \"" + field + "\" is ignored");
    }
    // Writes to out only when the value is accepted, so a rejected one leaves the default
    // standing.
    void text(const json& value, const std::string& field, std::string& out, bool allowEmpty) const {
        if (value.is_string() && (allowEmpty || !value.get<std::string>().empty()))
            out = value;
        else
            bad(field, allowEmpty ? "must be a text" : "must be a non-empty text");
    }
    // The match is exact, capitals included. On failure the message lists the permitted names, and
    // out keeps its default.
    void oneOf(const json& value, const std::string& field, std::string& out,
               std::initializer_list<const char*> names) const {
        for (const char* name : names)
            if (value.is_string() && value.get<std::string>() == name) {
                out = name;
                return;
            }
        std::string expected = "must be one of";
        for (const char* name : names)
            expected += std::string(" \"") + name + "\"";
        bad(field, expected.c_str());
    }
    bool object(const json& value, const std::string& field) const {
        if (!value.is_object()) bad(field, "must be an object");
        return value.is_object();
    }

    // Each field is judged alone: with a fill of 2 and a latency of 1, the fill is reported and
    // keeps its default while the latency is taken.
    void format(const json& value, const std::string& key, AdNetwork::FormatSettings& out) const {
        if (!object(value, key)) return;
        for (const auto& [name, v] : value.items()) {
            std::string field = key + "." + name;
            if (name == "fill") {
                // A boolean is shorthand for the ends of the probability range: true is stored as
                // 1, false as 0.
                if (v.is_boolean())
                    out.fill = v.get<bool>() ? 1.0 : 0.0;
                else if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1)
                    out.fill = v;
                else
                    bad(field, "must be true, false or a probability from 0 to 1");
            } else if (name == "latency") {
                if (!v.is_number() || !(v.get<double>() >= 0)) {
                    // A latency above the limit is cut down to it with a warning, unlike a
                    // negative or non-numeric one, which is an error and leaves the default.
                    bad(field, "must be a number of seconds, 0 or more");
                } else if (v.get<double>() > AdNetwork::kLongestLatency) {
                    Log::warning("ads: " + file_ + ": \"" + field + "\" of " + v.dump() +
                                 " s is longer than any network takes; " +
                                 std::to_string(static_cast<int>(AdNetwork::kLongestLatency)) + " s is used");
                    out.latency = AdNetwork::kLongestLatency;
                } else {
                    out.latency = v;
                }
            } else if (name == "error") {
                // Must not be empty, because request() reports a filled ad by an empty error text;
                // a failure without text would look like a success.
                text(v, field, out.error, false);
            } else {
                unknown(field);
            }
        }
    }

    void consent(const json& value, AdNetwork::ConsentSettings& out) const {
        if (!object(value, "consent")) return;
        for (const auto& [name, v] : value.items()) {
            std::string field = "consent." + name;
            if (name == "status")
                oneOf(v, field, out.status, {"unknown", "notRequired", "required", "obtained"});
            else if (name == "privacyOptions")
                oneOf(v, field, out.privacyOptions, {"unknown", "notRequired", "required"});
            else if (name == "updateError")
                text(v, field, out.updateError, true);
            else if (name == "formError")
                text(v, field, out.formError, true);
            else
                unknown(field);
        }
    }

    // Starts from the defaults and overwrites what the file gives properly, so a file may name
    // just the keys it wants to change.
    NetworkConfig network(const json& root) const {
        NetworkConfig config;
        for (const auto& [key, value] : root.items()) {
            if (key == "reachable") {
                if (value.is_boolean())
                    config.reachable = value;
                else
                    bad(key, "must be true or false");
            } else if (key == "seed") {
                // Accepts only integers without a sign: 7 passes, while -1 and 1.5 are reported.
                if (value.is_number_unsigned())
                    config.seed = value;
                else
                    bad(key, "must be a whole number, 0 or more");
            } else if (key == "consent") {
                consent(value, config.consent);
            } else {
                bool known = false;
                // The position found here is also the slot for the settings, which ties the key in
                // the file to the format.
                for (size_t i = 0; i < kFormats.size(); ++i)
                    if (key == formatKey(kFormats[i])) {
                        format(value, key, config.formats[i]);
                        known = true;
                    }
                if (!known) unknown(key);
            }
        }
        return config;
    }

private:
    std::string file_;
};

// Never fails: a missing file is normal and only noted, an unreadable or damaged one is logged as
// an error, and in these cases the result is a default configuration.
NetworkConfig readConfig(const std::filesystem::path& file) {
    std::error_code ec;
    // With the error code passed in, a failed check does not throw; it returns false, and the file
    // is treated as missing.
    if (!std::filesystem::exists(file, ec)) {
        Log::info("ads: no " + file.string() + "; every ad fills after 0.5 s");
        return {};
    }
    json root;
    std::string error;
    bool unreadable = false;
    if (!JsonFile::read(file, root, error, true, &unreadable)) {
        Log::error("ads: " + file.string() + (unreadable ? " cannot be read (" : " is damaged (") + error +
                   "); the defaults are used");
        return {};
    }
    // Valid JSON can still be a list or a bare number, which has no keys to read.
    if (!root.is_object()) {
        Log::error("ads: " + file.string() +
                   " is damaged (it must hold a JSON object); the defaults are used");
        return {};
    }
    return ConfigReader(file.string()).network(root);
}

// Serves as the index into the per-format settings, so the enum's values must stay consecutive
// from 0.
size_t indexOf(AdFormat format) {
    return static_cast<size_t>(format);
}

} // namespace

AdsSdk& AdsSdk::current() {
    return Systems::get<AdsSdk>();
}

void AdNetwork::configure(const std::filesystem::path& dataDir) {
    // The file is read before the lock is taken, so other threads do not wait for the disk or the
    // logging.
    NetworkConfig config = readConfig(dataDir / kFileName);
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.config = std::move(config);
    // Seeding again restarts the draws: the same seed and the same order of requests give the same
    // fills.
    s.rng.seed(static_cast<std::mt19937::result_type>(s.config.seed));
}

void AdNetwork::setReachabilityProbe(std::function<bool()> probe) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.probe = std::move(probe);
}

// The setting in the file wins: when it says unreachable, the probe is not asked. Without a probe
// the network counts as reachable.
bool AdNetwork::reachable() {
    State& s = state();
    std::function<bool()> probe;
    {
        std::lock_guard lock(s.mutex);
        if (!s.config.reachable) return false;
        // The probe is copied and then called outside the lock, so it may take its time or call
        // back into this class without a deadlock.
        probe = s.probe;
    }
    return !probe || probe();
}

AdNetwork::FormatSettings AdNetwork::formatSettings(AdFormat format) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.config.formats[indexOf(format)];
}

AdNetwork::ConsentSettings AdNetwork::consentSettings() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.config.consent;
}

// The outcome is fixed when the request is made; only its delivery waits. A fractional fill uses
// up a draw even if the unit id is empty or the network is unreachable, so such failures do not
// shift the later draws.
void AdNetwork::request(AdFormat format, const std::string& unitId,
                        std::function<void(const std::string&)> done) {
    // Asked before the lock below, since reachable() takes the same mutex itself.
    bool online = reachable();
    std::string error;
    double latency = 0;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        const FormatSettings& settings = s.config.formats[indexOf(format)];
        // The draw below is scaled to lie strictly between 0 and 1. With a fill of 0.25, a draw of
        // 1000000000 gives about 0.233 and fills, while 2000000000 gives about 0.466 and does not.
        latency = settings.latency;
        // Draw only for a real probability, so that certain fills leave the sequence of draws alone.
        bool fills =
            settings.fill >= 1 || (settings.fill > 0 && (s.rng() + 0.5) / 4294967296.0 < settings.fill);
        // The first cause that applies is reported: an empty id hides an unreachable network, and
        // that hides a missed fill. If none applies, the text stays empty, which means the ad
        // filled.
        if (unitId.empty())
            error = "Invalid ad unit identifier: it is empty.";
        else if (!online)
            error = kUnreachableError;
        else if (!fills)
            error = settings.error;
    }
    // Failures wait out the latency as well, so done is handed to the worker in each case and is
    // not called from within request().
    post([done = std::move(done), error] { done(error); }, latency);
}

void AdNetwork::post(std::function<void()> callback, double delaySeconds) {
    worker().post(delaySeconds, std::move(callback));
}

void AdNetwork::waitIdle() {
    worker().waitIdle();
}

} // namespace engine::ads
