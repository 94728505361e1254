#pragma once

namespace engine {

class Fields;

// A number of particles emitted at once, `time` seconds into each cycle of a ParticleSystem.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;

    void fields(Fields& f);
};

} // namespace engine
