/*
 * Turns entering a course piece into a speed gain and a move, both chosen by obstaclesType.
 * onTriggerEnter() sorts runners by tag: the player goes to playerEntered(), with effects, sound
 * and a speed limit on gains, and a rival to rivalEntered(), with its own amounts and pause rules.
 * The moves are the runner's sequences, but the obstacle starts them.
 */
#include "Scripts/Obstacles.h"

#include "Scripts/Enemy.h"
#include "Scripts/PlayerScript.h"
#include "Tovin_Characters/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

ENGINE_COMPONENT(Obstacles);

namespace {
bool racePaused() {
    return GameManager::Instance && GameManager::Instance->gamePaused;
}

// A booster's second gain: a big one in the air, a strong one on the ground at speed, else a small one.
void boost(RaceRunner& runner, float airForward, float airJump) {
    // With a default speed of 5, a grounded runner at 8 gets the strong gain and one at 7 the
    // small one.
    if (!runner.grounded)
        runner.addGains(airForward, airJump, 0.12f);
    else if (runner.forwardMoveSpeed > runner.defaultForwardMoveSpeed + 2.8f)
        runner.addGains(3.0f, 5.0f, 0.12f);
    else
        runner.addGains(0.7f, 0.5f, 0.06f);
}
} // namespace

void Obstacles::fields(engine::Fields& f) {
    f("obstaclesType", obstaclesType);
}

void Obstacles::start() {
    player = engine::Object::findObjectOfType<PlayerScript>();
}

void Obstacles::onTriggerEnter(engine::Collider& other) {
    engine::Object& runner = other.object();
    if (runner.compareTag("Player")) {
        // The player is the one found in start(), while a rival is read from the object that came
        // in, since there can be several.
        if (player) playerEntered(*player);
    } else if (runner.compareTag("Enemy")) {
        if (auto* rival = runner.getComponent<Enemy>()) rivalEntered(*rival);
    }
}

void Obstacles::playerEntered(PlayerScript& p) {
    if (p.speedEffect && !p.speedEffect->isPlaying()) p.speedEffect->play();
    if (p.speedUpEffect) p.speedUpEffect->play();
    if (p.forwardMoveSpeed >= 5.5f && p.trailEffect) p.trailEffect->object().setActive(true);
    if (p.speedEffect) p.speedEffect->maxParticles += 50;

    // Keeps gains from piling up: with a default speed of 5, neither gain nor sound comes from 9
    // on. It is checked once, before the gains are added.
    const bool gains = p.forwardMoveSpeed < p.defaultForwardMoveSpeed + 4.0f && !racePaused();
    if (gains) {
        if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
        switch (obstaclesType) {
        case ObstaclesTypes::Booster:
            p.addGains(0.9f, 0.5f, 0.06f);
            // Comes on top of the gain above: in the air the two calls pass 0.9 + 2.0 = 2.9
            // forward and 0.5 + 10 = 10.5 for the jump.
            boost(p, 2.0f, 10.0f);
            break;
        case ObstaclesTypes::SideBooster:
            p.addGains(0.9f, 0.5f, 0.06f);
            break;
        case ObstaclesTypes::smallbooster:
            p.addGains(0.06f, 0.05f, 0.03f);
            boost(p, 1.1f, 4.0f);
            break;
        default:
            p.addGains(0.7f, 0.5f, 0.06f);
            break;
        }
    }
    // Moves stand outside the gain check, so a player at the speed limit still jumps, slides or
    // vaults.
    switch (obstaclesType) {
    case ObstaclesTypes::JumpOver:
        if (p.canJump) startSequence(p.JumpOverObstacles());
        break;
    case ObstaclesTypes::GoUnder:
        if (p.canSlide) startSequence(p.PerformSlide());
        break;
    case ObstaclesTypes::Booster:
    case ObstaclesTypes::smallbooster:
        if (p.canJump) startSequence(p.Jump());
        break;
    case ObstaclesTypes::Vaultable:
        if (p.canVault) startSequence(p.Vault());
        break;
    case ObstaclesTypes::LongSlide:
        startSequence(p.LongSlides());
        break;
    case ObstaclesTypes::SideBooster:
        break;
    }
}

// Rivals have no speed limit here. In a pause, JumpOver and GoUnder do nothing at all, whereas
// Booster and Vaultable skip only addGains() and still start the move.
void Obstacles::rivalEntered(Enemy& rival) {
    const bool paused = racePaused();
    switch (obstaclesType) {
    case ObstaclesTypes::JumpOver:
        if (paused) return;
        rival.addGains(0.5f, 0.5f, 0.04f);
        if (rival.canJump) startSequence(rival.JumpOverObstacles());
        break;
    case ObstaclesTypes::GoUnder:
        if (paused) return;
        rival.addGains(0.5f, 0.5f, 0.04f);
        if (rival.canSlide) startSequence(rival.PerformSlide());
        break;
    case ObstaclesTypes::Booster:
        // Added straight to the speed, on the ground and in a pause too; a rival in the air gets
        // addGains() as well.
        rival.forwardMoveSpeed += 1.0f;
        if (!rival.grounded && !paused) rival.addGains(2.0f, 10.0f, 0.1f);
        if (rival.canJump) startSequence(rival.Jump());
        break;
    case ObstaclesTypes::SideBooster:
        if (!paused) rival.addGains(0.5f, 0.5f, 0.04f);
        break;
    case ObstaclesTypes::Vaultable:
        if (!paused) rival.addGains(0.5f, 0.5f, 0.04f);
        if (rival.canVault) startSequence(rival.Vault());
        break;
    case ObstaclesTypes::LongSlide:
    case ObstaclesTypes::smallbooster:
        break;
    }
}

// Only a LongSlide piece reacts to being left, and only by the player: the slide flag is cleared
// first, then the jump starts if the player can jump.
void Obstacles::onTriggerExit(engine::Collider& other) {
    if (obstaclesType != ObstaclesTypes::LongSlide || !other.object().compareTag("Player")) return;
    PlayerScript* runner = PlayerScript::instance.get();
    if (!runner) return;
    runner->onLongSlide = false;
    if (runner->canJump) startSequence(runner->JumpOverObstacles());
    engine::Log::info(std::string("longSlideFalse").append(runner->onLongSlide ? "True" : "False"));
}
