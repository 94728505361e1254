#include "engine/core/Device.h"

#include "engine/core/DeviceState.h"
#include "engine/core/Log.h"
#include "engine/core/Systems.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {

DeviceState& device() {
    return Systems::get<DeviceState>();
}

int memInfoMB() {
    std::ifstream in("/proc/meminfo");
    std::string name;
    long long kb = 0;
    while (in >> name >> kb) {
        if (name == "MemTotal:") return static_cast<int>(kb / 1024);
        // Skips the unit and the rest of the line, so the next read starts at a name.
        in.ignore(256, '\n');
    }
    // Reached when MemTotal was not found. Pages times page size gives bytes, and the shift turns
    // them into MB: 262144 pages of 4096 bytes give 1024.
    return static_cast<int>(static_cast<long long>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) >> 20);
}

} // namespace

int Device::systemMemoryMB() {
    if (device().memoryOverrideMB > 0) return device().memoryOverrideMB;
    if (const char* env = std::getenv("PARKOUR_MEMORY_MB")) {
        char* end = nullptr;
        long mb = std::strtol(env, &end, 10);
        // The whole string must be a number: "" and "512MB" both fail. The upper bound keeps the
        // result within int.
        if (*env && !*end && mb > 0 && mb <= 1 << 30) return static_cast<int>(mb);
        Log::warning(std::string("Device: PARKOUR_MEMORY_MB=\"") + env +
                     "\" is not a positive number; ignored");
    }
    return memInfoMB();
}

void Device::setSystemMemoryMB(int mb) {
    // Negative values become 0, which systemMemoryMB() treats as no override.
    device().memoryOverrideMB = std::max(mb, 0);
}

bool Device::internetReachable() {
    const char* offline = std::getenv("PARKOUR_OFFLINE");
    return device().reachable && !(offline && std::strcmp(offline, "1") == 0);
}

void Device::setInternetReachable(bool reachable) {
    device().reachable = reachable;
}

bool Device::isOpenableURL(std::string_view url) {
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    auto startsWith = [&](std::string_view scheme) {
        return url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(),
                                                        [&](char a, char b) { return a == lower(b); });
    };
    // A URL holds no spaces or control characters; refusing them keeps odd bytes away from xdg-open.
    bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        // As a signed char, a UTF-8 byte above 0x7f would be negative and count as a control
        // character.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    return clean && (startsWith("http://") || startsWith("https://"));
}

bool Device::openURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        Log::warning("Device: refused to open \"" + url +
                     "\": only http:// and https:// addresses are opened");
        return false;
    }
    // Recorded before the switch is checked, so lastOpenedURL() also reports addresses that were
    // not launched.
    device().lastURL = url;
    if (!device().openUrlEnabled) {
        Log::info("Device: would open " + url + " (opening addresses is off)");
        return true;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), device().lastURL.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself. A failed start still returns true, since the
    // result only tells whether the address was accepted.
    if (int err = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ)) {
        Log::warning("Device: cannot start xdg-open for " + url + ": " + std::strerror(err));
        return true;
    }
    Log::info("Device: opening " + url);
    // Reap the child when it ends so that it does not linger as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

std::string Device::lastOpenedURL() {
    return device().lastURL;
}

void Device::setOpenUrlEnabled(bool enabled) {
    device().openUrlEnabled = enabled;
}

void Device::quit() {
    if (DeviceState* d = Systems::find<DeviceState>()) d->quit = true;
}

bool Device::quitRequested() {
    return device().quit;
}

int Device::qualityLevel() {
    return device().quality;
}

void Device::setQualityLevel(int level) {
    int last = static_cast<int>(qualityNames().size()) - 1;
    if (level < 0 || level > last)
        Log::warning("Device: quality level " + std::to_string(level) + " is out of range 0-" +
                     std::to_string(last) + "; clamped");
    // With six names the last index is 5, so 9 becomes 5 and -2 becomes 0.
    device().quality = std::clamp(level, 0, last);
}

const std::vector<std::string>& Device::qualityNames() {
    static const std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return names;
}

int Device::qualityIndex(std::string_view name) {
    const auto& names = qualityNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::string Device::platform() {
    return "Linux";
}

std::chrono::system_clock::time_point Device::now() {
    return device().clock ? *device().clock : std::chrono::system_clock::now();
}

Device::LocalTime Device::localNow() {
    std::time_t t = std::chrono::system_clock::to_time_t(now());
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0. The offset comes in seconds, so 19800 becomes
    // 330 minutes.
    return {tm.tm_year + 1900,
            tm.tm_mon + 1,
            tm.tm_mday,
            tm.tm_hour,
            tm.tm_min,
            tm.tm_sec,
            static_cast<int>(tm.tm_gmtoff / 60)};
}

void Device::setClockOverride(std::optional<std::chrono::system_clock::time_point> time) {
    device().clock = time;
}

} // namespace engine
