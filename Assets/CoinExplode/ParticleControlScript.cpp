/*
 * Plays a burst of coins and then steers the particles by hand. Enabling the object centres it and
 * starts the Burst coroutine, which lets the particles fly freely for a second, records where they
 * are, and from then on rewrites their positions until the system stops playing.
 */
#include "CoinExplode/ParticleControlScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

ENGINE_COMPONENT(ParticleControlScript);

void ParticleControlScript::fields(engine::Fields& f) {
    f("coinsCount", coinsCount);
    f("pTime", pTime);
    f("reachPos", reachPos);
}

void ParticleControlScript::onEnable() {
    const glm::ivec2 screen = engine::Input::screenSize();
    // Integer halves give whole pixels: a width of 1081 puts the object at x = 540.
    transform().setPosition({static_cast<float>(screen.x / 2), static_cast<float>(screen.y / 2), 0.0f});
    startSequence(Burst(getComponent<engine::ParticleSystem>(), reachPos));
}

engine::Sequence ParticleControlScript::Burst(engine::Ref<engine::ParticleSystem> system,
                                              engine::Ref<engine::RectTransform> target) {
    if (!system) co_return;
    system->setBurst(0, 0.0f, coinsCount);
    system->play();
    co_await engine::WaitForSeconds{1.0f};
    std::vector<engine::Particle> particles;
    system->getParticles(particles);
    startPositions_.clear();
    for (const engine::Particle& p : particles)
        startPositions_.push_back(p.position);
    // Read once, so a target that moves during the flight is not followed. Without a target the
    // coins go to the origin.
    const glm::vec3 goal = target ? glm::vec3(target->screenRect().center(), 0.0f) : glm::vec3(0.0f);
    while (system && system->isPlaying()) {
        const float dt = engine::Time::deltaTime();
        const int count = system->getParticles(particles);
        for (int i = 0; i < count && i < static_cast<int>(startPositions_.size()); ++i) {
            engine::Particle& p = particles[static_cast<size_t>(i)];
            // Homing from here on: the burst's own flight stops.
            p.velocity = glm::vec3(0.0f);
            p.position.z = 0.0f;
            // Tested before the move, so a coin that lands in this pass is hidden in the next one.
            const bool arrived = glm::distance(p.position, goal) < 0.05f;
            const float path = glm::distance(startPositions_[static_cast<size_t>(i)], goal);
            // Each coin gets its own speed so that near and far ones arrive together: 300 pixels
            // in 0.6 s is 500 per second, or 10 pixels in a 0.02 s frame.
            const float speed = pTime > 0.0f ? path / pTime : path / engine::maths::kEpsilon;
            p.position = engine::maths::moveTowards(p.position, goal, speed * dt);
            if (arrived) p.color.a = 0.0f;
        }
        system->setParticles(particles);
        timer += dt * 0.5f;
        // The timer grows at half speed, so this comes after the passes' frame times add up to
        // more than one second.
        if (timer > 0.5f) {
            system->stop();
            co_await engine::NextFrame{};
        }
        co_await engine::WaitForSeconds{dt * 0.5f};
    }
    timer = 0.0f;
    engine::Log::info("Finished");
}
