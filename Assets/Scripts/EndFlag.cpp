/*
 * Measures the race from the finish trigger: start() fixes the player's start distance and gathers
 * the runners' meters, update() turns distances into slider progress and standings, and
 * onTriggerEnter() ends the race or retires a rival. They share distanceFromtheEnd and startPos,
 * the index from which entries are still measured and given a standing. Without a player found in
 * start(), update() does nothing.
 */
#include "Scripts/EndFlag.h"

#include "Scripts/DistanceMeter.h"
#include "Scripts/PlayerScript.h"
#include "Tovin_Characters/GameManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Slider.h"

#include <algorithm>

ENGINE_COMPONENT(EndFlag);

void EndFlag::fields(engine::Fields& f) {
    f("playerParent", playerParent);
    f("startPos", startPos);
    f("onPlayerFinish", onPlayerFinish);
}

void EndFlag::start() {
    player = engine::Object::findObjectOfType<PlayerScript>();
    if (!player) {
        engine::Log::error("PlayerScript not found in the scene!");
        return;
    }
    // The baseline of the slider, taken once, so progress counts from where the player stood at
    // the start.
    distanceBeweenPlayerAtStart = glm::distance(transform().position(), player->transform().position());
    progressSlider = engine::Object::findObjectOfType<engine::Slider>();
    distanceFromtheEnd.clear();
    if (!playerParent) return;
    for (size_t i = 0; i < playerParent->childCount(); ++i) {
        engine::Object* runner = playerParent->child(i);
        if (auto* meter = runner->getComponent<DistanceMeter>())
            distanceFromtheEnd.emplace_back(meter);
        else
            engine::Log::warning("No DistanceMeter component found on child: " + runner->name);
    }
}

void EndFlag::update() {
    if (!player) return;
    const glm::vec3 flag = transform().position();
    distanceBetweenPlayer = glm::distance(flag, player->transform().position());
    if (progressSlider) {
        // A flag that the runner starts on (or a hair from it) is reached already.
        const float left = distanceBeweenPlayerAtStart > kReachedDistance
                               ? distanceBetweenPlayer / distanceBeweenPlayerAtStart
                               : 0.0f;
        // A start distance of 50 with 20 left gives a share of 0.4 and a slider value of 60.
        progressSlider->setValue(100.0f - left * 100.0f);
    }
    // Runners destroyed since are no longer ranked.
    for (size_t i = distanceFromtheEnd.size(); i-- > 0;)
        if (!distanceFromtheEnd[i]) {
            // Walking from the back keeps the indexes still to visit valid after an erase. Losing
            // an entry in front of startPos moves that boundary too: with startPos 2, erasing
            // index 0 leaves 1.
            distanceFromtheEnd.erase(distanceFromtheEnd.begin() + static_cast<long>(i));
            if (static_cast<int>(i) < startPos) --startPos;
        }
    const int count = static_cast<int>(distanceFromtheEnd.size());
    // An empty list lands here too, since 0 >= 0; the loops below then do nothing.
    if (startPos < 0 || startPos >= count) {
        engine::Log::warning("startPos is out of bounds. Resetting to 0.");
        startPos = 0;
    }
    for (int i = startPos; i < count; ++i) {
        DistanceMeter& m = *distanceFromtheEnd[static_cast<size_t>(i)];
        m.distance = glm::distance(m.transform().position(), flag);
    }
    // Stable, so runners at equal distances keep their order and don't swap standings from frame
    // to frame.
    std::stable_sort(distanceFromtheEnd.begin(), distanceFromtheEnd.end(),
                     [](const engine::Ref<DistanceMeter>& a, const engine::Ref<DistanceMeter>& b) {
                         return a->distance < b->distance;
                     });
    // With startPos 2, the first runner still ranked gets standing 3.
    for (int i = startPos; i < count; ++i)
        distanceFromtheEnd[static_cast<size_t>(i)]->positionInRace = i + 1;
}

void EndFlag::onTriggerEnter(engine::Collider& other) {
    engine::Object& runner = other.object();
    if (runner.compareTag("Player")) {
        if (GameManager::Instance) GameManager::Instance->EndGame();
        onPlayerFinish.invoke();
        object().setActive(false);
    } else if (runner.compareTag("Enemy")) {
        ++startPos;
        runner.setActive(false);
    }
}
