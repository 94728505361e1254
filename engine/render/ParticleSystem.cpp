#include "engine/render/ParticleSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/LiveSet.h"
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ENGINE_COMPONENT(ParticleSystem);

namespace {

// Spreads a small seed over all 64 bits, so that neighbouring seeds such as 1 and 2 start unlike
// sequences. The final | 1u keeps the result from being zero, a state random01() could never
// leave, since shifts and xors of zero stay zero.
uint64_t splitmix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return (x ^ (x >> 31)) | 1u;
}

} // namespace

void ParticleSystem::fields(Fields& f) {
    f("playOnAwake", playOnAwake);
    f("looping", looping);
    f("duration", duration);
    f("maxParticles", maxParticles);
    f("emissionRate", emissionRate);
    f("bursts", bursts);
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startColor", startColor);
    f("gravityModifier", gravityModifier);
    f("simulateInWorldSpace", simulateInWorldSpace);
    f("coneAngle", coneAngle);
    f("shapeRadius", shapeRadius);
    f("fadeOut", fadeOut);
    f("additive", additive);
    f("sortingOrder", sortingOrder);
    f("randomSeed", randomSeed);
    f("texture", texture);
    // The name is checked on reading only, and an empty name is accepted.
    if (f.reading() && !texture.empty() && !TextureLibrary::known(texture))
        f.fail("there is no texture named \"" + texture + "\"");
    f("textureSheet", textureSheet);
    f("scalingMode", scalingMode);
}

void ParticleSystem::ops(Ops& o) {
    o("play", &ParticleSystem::play);
    o("stop", &ParticleSystem::stop);
    o("clear", &ParticleSystem::clear);
    o("emit", &ParticleSystem::emit);
}

void ParticleSystem::onEnable() {
    LiveSet<ParticleSystem>::add(this);
    if (playOnAwake) play();
}

// Only the listing ends here: the particles and the playing state stay, and the next onEnable()
// restarts the cycle over them if playOnAwake is set.
void ParticleSystem::onDisable() {
    LiveSet<ParticleSystem>::remove(this);
}

const std::vector<ParticleSystem*>& ParticleSystem::allSystems() {
    return LiveSet<ParticleSystem>::items();
}

void ParticleSystem::play() {
    playing_ = emitting_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    // Reseeding at each play() is what makes a run with a fixed seed repeat; seed 0 draws a fresh
    // one from Random.
    rng_ = splitmix(randomSeed != 0 ? static_cast<uint64_t>(randomSeed)
                                    : static_cast<uint64_t>(Random::range(1, INT_MAX)));
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = emitting_ = false;
    if (clearParticles) clear();
}

void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::stopWithChildren(bool clearParticles) {
    for (ParticleSystem* ps : object().getComponentsInChildren<ParticleSystem>(true))
        ps->stop(clearParticles);
}

// An index outside 0 to 1023 is ignored, which bounds how far the list can grow. On an empty list,
// index 2 first adds bursts 0 and 1 with count 0, which spawn() passes over.
void ParticleSystem::setBurst(int index, float time, int count) {
    if (index < 0 || index > 1023) return;
    if (static_cast<int>(bursts.size()) <= index)
        bursts.resize(static_cast<size_t>(index) + 1, ParticleBurst{0.0f, 0});
    bursts[static_cast<size_t>(index)] = ParticleBurst{time, std::max(0, count)};
}

Color ParticleSystem::currentColor(const Particle& p) const {
    Color c = p.color;
    // With 1 second left of 5, alpha is a fifth of the particle's own. The test avoids dividing by
    // zero, and the clamp covers lifetimes given through setParticles() that exceed the start
    // lifetime.
    if (fadeOut && p.startLifetime > 0.0f)
        c.a *= std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
    return c;
}

int ParticleSystem::effectiveMaxParticles() const {
    if (maxParticles <= 0) return 0;
    // As Renderer::particleFraction: half as many at the two lowest quality levels.
    const int kept = Device::qualityLevel() <= 1 ? maxParticles / 2 : maxParticles;
    // Halving 1 in integers gives 0, so a system with a positive maximum keeps room for at least
    // one particle.
    return std::max(kept, 1);
}

float ParticleSystem::random01() {
    // xorshift64*: the same sequence for the same seed on every platform.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits of the product fit a float exactly, so dividing by 2^24 gives a value from 0
    // up to but not including 1.
    return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / 16777216.0f;
}

void ParticleSystem::spawn(int count) {
    // The room left can be negative, for instance when the quality level drops while many
    // particles live; nothing is spawned then.
    count = std::min(count, effectiveMaxParticles() - particleCount());
    if (count <= 0) return;
    // In object space the particle starts unrotated at the origin, because simulationToWorld()
    // applies the object's placement later. Applying it here too would count it twice.
    const glm::quat rotation = simulateInWorldSpace ? transform().rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 origin = simulateInWorldSpace ? transform().position() : glm::vec3(0.0f);
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count; ++i) {
        // The cosine, not the angle, is drawn evenly, which spreads directions evenly over the
        // cone's solid angle instead of crowding them at the axis. At 180 degrees cosMax is -1 and
        // cosTheta covers the whole sphere. The order of the random01() calls is part of what a
        // seed reproduces.
        const float cosTheta = 1.0f - random01() * (1.0f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random01() * glm::two_pi<float>();
        const glm::vec3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        Particle p;
        p.position = origin;
        if (shapeRadius > 0.0f) {
            const float z = random01() * 2.0f - 1.0f, a = random01() * glm::two_pi<float>();
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            // The cube root spreads the points evenly through the ball's volume; a plain random
            // radius would crowd them at the centre.
            p.position += rotation * (glm::vec3(r * std::cos(a), r * std::sin(a), z) * shapeRadius *
                                      std::cbrt(random01()));
        }
        p.velocity = rotation * dir * startSpeed;
        p.color = startColor;
        p.size = startSize;
        p.rotation = random01() * 360.0f;
        p.startLifetime = p.remainingLifetime = startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::emit(int count) {
    spawn(count);
}

// Existing particles move before new ones are spawned, so a new particle keeps its full lifetime
// and start position until the next update. Velocity is changed before position, so this step's
// gravity already counts in the move.
void ParticleSystem::update() {
    const float dt = Time::deltaTime();
    glm::vec3 gravity(0.0f, kGravity * gravityModifier, 0.0f);
    // World-down has to be turned into the object's axes, or particles of a tilted object would
    // fall askew.
    if (!simulateInWorldSpace) gravity = glm::inverse(transform().rotation()) * gravity;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    if (emitting_ && dt > 0.0f) {
        // Bursts fire as the cycle's clock passes their time: [from, to) within each cycle.
        auto emitBetween = [this](float from, float to) {
            for (const ParticleBurst& b : bursts)
                if (b.time >= from && b.time < to) spawn(b.count);
        };
        // The lower bound makes each pass of the loop below take time off the clock, so a duration
        // of 0 cannot keep it running forever.
        const float cycle = std::max(duration, 1e-3f);
        float from = time_;
        time_ += dt;
        // One long step may cross the cycle's end, even several times. With a cycle of 5, a clock
        // at 4.9 and a step of 0.3, bursts in [4.9, 5) fire first, then those in [0, 0.2). Without
        // looping the clock rests at 5 and emission ends.
        while (time_ >= cycle && emitting_) {
            emitBetween(from, cycle);
            if (looping) {
                time_ -= cycle;
                from = 0.0f;
            } else {
                time_ = cycle;
                emitting_ = false;
            }
        }
        if (emitting_) {
            emitBetween(from, time_);
            // The fraction of a particle is carried over: 10 per second at steps of 0.016 adds
            // 0.16 each, so the seventh step reaches 1.12, spawns one and keeps 0.12.
            emitDebt_ += emissionRate * dt;
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            spawn(n);
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::getParticles(std::vector<Particle>& out) const {
    out = particles_;
    return particleCount();
}

void ParticleSystem::setParticles(std::span<const Particle> particles) {
    const size_t n = std::min(particles.size(), static_cast<size_t>(effectiveMaxParticles()));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

glm::mat4 ParticleSystem::simulationToWorld() const {
    if (simulateInWorldSpace) return glm::mat4(1.0f);
    const Transform& t = transform();
    switch (scalingMode) {
    case ParticleScaling::Hierarchy:
        return t.localToWorldMatrix();
    case ParticleScaling::Local:
        return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
               glm::scale(glm::mat4(1.0f), t.localScale());
    case ParticleScaling::Shape:
        break;
    }
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

} // namespace engine
