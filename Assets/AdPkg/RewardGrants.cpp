#include "AdPkg/RewardGrants.h"

#include <algorithm>

void RewardGrants::add(std::function<void()> grant) {
    entries_.push_back({std::move(grant), 0});
}

void RewardGrants::attach(int show) {
    for (Entry& e : entries_)
        if (e.show == 0) e.show = show;
}

size_t RewardGrants::dropWaiting() {
    return dropIf(0);
}

size_t RewardGrants::drop(int show) {
    return show == 0 ? 0 : dropIf(show);
}

size_t RewardGrants::dropIf(int show) {
    return std::erase_if(entries_, [show](const Entry& e) { return e.show == show; });
}

void RewardGrants::run(int show) {
    if (show == 0) return;
    std::vector<std::function<void()>> due;
    for (Entry& e : entries_)
        if (e.show == show) due.push_back(std::move(e.grant));
    dropIf(show); // done before they run: a grant may hand over a new offer
    for (auto& grant : due)
        grant();
}
