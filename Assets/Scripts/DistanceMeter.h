#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

// On every runner: its distance to the finish flag and its 1-based standing, both written by the flag,
// and the standing shown as "1st", "2nd", "3rd", "4th", ... A rival also shows a name picked at random.
// No two rivals of a race show the same name while the list has names enough. The labels are
// interface texts or texts in the world.
class DistanceMeter : public engine::Behaviour {
public:
    engine::Ref<engine::Component> playerName; // a rival's name label
    engine::Ref<engine::Component> playerPos;  // the standing label
    std::vector<std::string> playerNames;
    std::string shownName; // the name this rival shows
    float distance = 0.0f;
    int positionInRace = 1;

    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;

    // "1st", "2nd", "3rd", then the standing and "th"; empty below 1.
    static std::string standingText(int position);
};
