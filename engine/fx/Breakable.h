#pragma once
#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

namespace engine {

// A body that shatters: demolish() switches its object off and puts in its place a grid of pieces of
// its box, in its colour and texture, that burst outward from a point, tumble, fall and fade away over
// pieceLifetime seconds of game time. Demolished once; later calls do nothing.
class Breakable : public Behaviour {
public:
    int piecesX = 3; // pieces along X, Y and Z of the object's box
    int piecesY = 3;
    int piecesZ = 1;
    float burstSpeed = 3.0f; // units per second, outward from the break point
    float spin = 360.0f;     // degrees per second at most
    float pieceLifetime = 2.0f;
    float gravity = 9.81f;

    void fields(Fields& f) override;
    void ops(Ops& o) override;

    // From the object's centre, or from a world point (where it was hit).
    void demolish();
    void demolish(const glm::vec3& from);
    void Demolish() { demolish(); }
    bool demolished() const { return demolished_; }

private:
    bool demolished_ = false;
};

} // namespace engine
