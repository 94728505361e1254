#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ParticleTextureSheet.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// How a system that simulates in its object's space takes the scales of its object: with every parent's
// (Hierarchy), with its own only (Local), or not at all (Shape).
enum class ParticleScaling { Hierarchy, Local, Shape };

// Emits and moves particles, drawn as camera-facing dots. A cycle lasts `duration` seconds of game
// time (repeating when looping): particles come at `emissionRate` per second and in the bursts, leave
// the object along its +Z within `coneAngle` degrees (180: every way) at `startSpeed`, fall with
// `gravityModifier` times the world's gravity, and die after `startLifetime`. At most maxParticles live
// at once, half as many at quality levels 0 and 1. With a non-zero randomSeed every play() runs the
// same way.
class ParticleSystem : public Behaviour {
public:
    static constexpr float kGravity = -9.81f;

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;
    int maxParticles = 1000;
    float emissionRate = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    bool simulateInWorldSpace = true; // false: particles move with the object
    float coneAngle = 25.0f;          // degrees about +Z
    float shapeRadius = 0.0f;         // particles start within this distance of the object
    bool fadeOut = true;              // alpha falls to 0 over each particle's life
    bool additive = false;
    int sortingOrder = 0;
    int randomSeed = 0;  // 0: a different run each play
    std::string texture; // the picture on each particle (TextureLibrary); "" for soft round dots
    ParticleTextureSheet textureSheet;
    ParticleScaling scalingMode = ParticleScaling::Hierarchy;
    // False when something else draws the particles (an interface graphic): the 3D pass skips them.
    bool drawInWorld = true;

    void fields(Fields& f) override;
    void ops(Ops& o) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Starts a cycle from its beginning; live particles stay.
    void play();
    // Stops emitting; the live particles play out, or vanish with `clear`.
    void stop(bool clear = false);
    // Stops this system and every system on the objects below it (switched off ones too).
    void stopWithChildren(bool clear = false);
    void clear();
    // Sets burst `index` (adding bursts of no particles up to it), as a game sets a burst's count at
    // run time.
    void setBurst(int index, float time, int count);
    // Emits `count` particles now (within the maximum).
    void emit(int count);
    // True from play() until stop(), or until a cycle that does not loop has ended and its particles died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing or with live particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    float time() const { return time_; }

    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Copies the live particles into `out` (resized to fit); returns their number.
    int getParticles(std::vector<Particle>& out) const;
    // Replaces the live particles (the first effectiveMaxParticles() of them); those with no remaining
    // lifetime die at the next update.
    void setParticles(std::span<const Particle> particles);
    const std::vector<Particle>& particles() const { return particles_; }
    // maxParticles at the current quality level.
    int effectiveMaxParticles() const;
    // Particles in world space, for drawing.
    glm::mat4 simulationToWorld() const;
    // A particle's colour as drawn now (its colour, faded out with its age when fadeOut).
    Color currentColor(const Particle& p) const;
    // The part of the picture a particle shows now (u0, v0, u1, v1): its tile of the texture sheet.
    glm::vec4 textureRect(const Particle& p) const { return textureSheet.rectOf(p); }

    static const std::vector<ParticleSystem*>& allSystems();

private:
    float random01();
    void spawn(int count);

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    uint64_t rng_ = 1;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleScaling, "Hierarchy", "Local", "Shape");
