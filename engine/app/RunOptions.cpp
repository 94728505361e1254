#include "engine/app/RunOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
constexpr double kMaxSeconds = 1e6; // keeps the frame count of a run well inside a long
constexpr double kMaxFrames = 1e9;
constexpr double kMinDt = 1e-4; // 10000 frames a second

// The whole string must be a number: "1.5s" fails because parsing stops before the terminator.
// strtod leaves errno alone on success, hence the reset, and it accepts "inf" and "nan", which
// isfinite turns away.
bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}
// Base 10 is fixed, so "010" is ten rather than octal eight, and "0x10" fails at the x.
bool toLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}
} // namespace

const char* RunOptions::usage() {
    return "usage: parkour [--headless] [--build NAME] [--scene NAME] [--frames N | --seconds S] [--dt S]\n"
           "               [--data-dir DIR]\n"
           "               [--seed N] [--screenshot FILE] [--print-state] [--ui] [--watch PATH]...\n"
           "               [--script FILE] [--size WxH] [--debug-physics]\n";
}

bool RunOptions::parse(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--print-state") {
            o.printState = true;
        } else if (a == "--ui") {
            o.ui = true;
        } else if (a == "--debug-physics") {
            o.debugPhysics = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--build") {
            if (!value(o.build)) return false;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return false;
            if (!toLong(v, n) || n < 0 || n > kMaxFrames) {
                error = "--frames needs a whole number of frames from 0 to 1000000000, not \"" + v + "\"";
                return false;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            if (!toDouble(v, s) || s < 0 || s > kMaxSeconds) {
                error = "--seconds needs a number of seconds from 0 to 1000000, not \"" + v + "\"";
                return false;
            }
            o.seconds = s;
        } else if (a == "--dt") {
            double s = 0;
            if (!value(v)) return false;
            if (!toDouble(v, s) || s < kMinDt || s > 1) {
                error =
                    "--dt needs a frame time from 0.0001 s (10000 frames a second) to 1 s, not \"" + v + "\"";
                return false;
            }
            o.dt = s;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--seed") {
            long n = 0;
            if (!value(v)) return false;
            if (!toLong(v, n) || n < 0) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return false;
            }
            o.seed = static_cast<unsigned long long>(n);
            o.seedGiven = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--watch") {
            if (!value(v)) return false;
            o.watch.push_back(v);
        } else if (a == "--size") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !toLong(v.substr(0, x), w) || !toLong(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels (64 to 8192), not \"" + v + "\"";
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (o.frames && o.seconds) {
        error = "give --frames or --seconds, not both";
        return false;
    }
    if (o.seconds && *o.seconds / o.dt > kMaxFrames) {
        error = "--seconds " + std::to_string(*o.seconds) + " at --dt " + std::to_string(o.dt) +
                " makes more than 1000000000 frames";
        return false;
    }
    return true;
}

} // namespace engine
