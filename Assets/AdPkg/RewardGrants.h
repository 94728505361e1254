#pragma once
#include <cstddef>
#include <functional>
#include <vector>

// The grant callbacks of pending reward offers, in the order they were handed over. A grant belongs
// to its offer: it waits for the offer's rewarded ad, goes with that ad when it is shown, runs when the
// ad earns its reward (and is then done), and is dropped when the offer is refused or fails (no ad to
// show, or the ad closed before its end).
class RewardGrants {
public:
    void add(std::function<void()> grant);
    // The waiting grants go with the ad shown now; `show` (not 0) tells the shows apart.
    void attach(int show);
    // Drops the waiting grants (their offer was refused or found no ad); returns how many.
    size_t dropWaiting();
    // Drops the grants of a show (its ad closed without the reward, or could not show); returns how many.
    size_t drop(int show);
    // Runs the grants of a show, in the order they were added; grants added meanwhile wait on.
    void run(int show);
    size_t count() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::function<void()> grant;
        int show = 0; // 0: waiting for its ad
    };
    size_t dropIf(int show);
    std::vector<Entry> entries_;
};
