#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game asks of the device it runs on: memory, network, browser, quit, graphics quality,
// platform name and local time. Test hooks fix the values that differ between machines.
class Device {
public:
    struct LocalTime {
        int year = 0;
        int month = 0; // 1-12
        int day = 0;   // 1-31
        int hour = 0;
        int minute = 0;
        int second = 0;
        int utcOffsetMinutes = 0; // east of UTC is positive
    };

    // Physical memory in MB: the value of setSystemMemoryMB, else $PARKOUR_MEMORY_MB, else /proc/meminfo.
    static int systemMemoryMB();
    // A value <= 0 removes the override.
    static void setSystemMemoryMB(int mb);

    // Reachable unless set off or $PARKOUR_OFFLINE is "1".
    static bool internetReachable();
    static void setInternetReachable(bool reachable);

    // Opens an http:// or https:// address in the user's browser (xdg-open, started with an argument
    // vector, never through a shell). Anything else is refused with a warning. Returns whether the
    // address was accepted.
    static bool openURL(const std::string& url);
    static bool isOpenableURL(std::string_view url);
    // The last accepted address ("" if none).
    static std::string lastOpenedURL();
    // When off, accepted addresses are only recorded, no browser is started.
    static void setOpenUrlEnabled(bool enabled);

    // Asks the main loop to end; safe from any thread and from signal handlers.
    static void quit();
    static bool quitRequested();

    // Index into qualityNames(); 4 unless set. Out-of-range values are clamped.
    static int qualityLevel();
    static void setQualityLevel(int level);
    static const std::vector<std::string>& qualityNames();
    // The index of a quality name ("High" gives 3), or -1 if none has that name.
    static int qualityIndex(std::string_view name);

    static std::string platform();

    // The current time: the clock override if set, else the system clock.
    static std::chrono::system_clock::time_point now();
    // now() in the local time zone.
    static LocalTime localNow();
    static void setClockOverride(std::optional<std::chrono::system_clock::time_point> time);
};

} // namespace engine
