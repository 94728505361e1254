#include "Scripts/DistanceMeter.h"

#include "Scripts/LabelText.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

ENGINE_COMPONENT(DistanceMeter);

void DistanceMeter::fields(engine::Fields& f) {
    f("playerName", playerName);
    f("playerPos", playerPos);
    f("playerNames", playerNames);
}

void DistanceMeter::start() {
    if (!object().compareTag("Enemy") || playerNames.empty()) return;
    // A name no other rival of this race shows yet (all of them again once every name is taken).
    const std::vector<DistanceMeter*> others = engine::Object::findObjectsOfType<DistanceMeter>();
    std::vector<std::string> free;
    for (const std::string& name : playerNames) {
        bool taken = false;
        for (const DistanceMeter* other : others)
            taken = taken || (other != this && other->shownName == name);
        if (!taken) free.push_back(name);
    }
    const std::vector<std::string>& pool = free.empty() ? playerNames : free;
    shownName = pool[static_cast<size_t>(engine::Random::range(0, static_cast<int>(pool.size())))];
    LabelText::set(playerName, shownName);
}

std::string DistanceMeter::standingText(int position) {
    // Without this check, position 0 would read first[-1]; position 3 reads first[2], the last
    // entry.
    if (position < 1) return {};
    static const char* const first[] = {"1st", "2nd", "3rd"};
    if (position <= 3) return first[position - 1];
    return std::to_string(position).append("th");
}

void DistanceMeter::update() {
    // A standing below 1 leaves the label's last text in place instead of blanking it.
    if (positionInRace >= 1) LabelText::set(playerPos, standingText(positionInRace));
}
