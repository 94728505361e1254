#pragma once

// The four unlocks that watched rewarded ads earn: each has a stored counter of ads watched toward
// it and a threshold at which it is complete. The menu's offers and the store panel share these.
class AdUnlocks {
public:
    enum class Unlock { RemoveAds, AllCharacters, AllLevels, Everything };

    // The character roster (Templates/Characters.json, the character screen's entries): ids 0 to 8,
    // every one of which the all-characters unlock opens.
    static constexpr int kRosterCharacters = 9;
    // Stored "Level" after an unlock of all levels.
    static constexpr int kAllLevels = 50;

    static const char* counterKey(Unlock unlock);
    static int threshold(Unlock unlock);
    static int count(Unlock unlock);
    static bool complete(Unlock unlock);
    // Adds one watched ad to the counter and returns the new count.
    static int addOne(Unlock unlock);

    // "RemoveAds" := "true".
    static void removeAds();
    // "UnlockedPlayer" + i := "Purchased" for every roster character i (0 to 8).
    static void unlockAllCharacters();
    // The profile's Mission := 50.
    static void unlockAllLevels();
    // The remove-ads, all-characters and all-levels counters set to their complete values.
    static void completeOtherCounters();
};
