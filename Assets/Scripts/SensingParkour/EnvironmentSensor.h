#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/LayerMask.h"

#include <glm/glm.hpp>

namespace engine {
struct RaycastHit;
}

// The sensing runner's probes: the ground under it and what lies ahead along its facing, measured from
// its feet (the object's position). Heights are those of the top of what a probe hits, so that a wall's
// height reads as the wall's and not as the height the probe was cast at.
class EnvironmentSensor : public engine::Component {
public:
    enum class ObstacleType { Wall = 0, Ledge = 1, SlideObstacle = 2, BoostPad = 3 };

    // One scan: the forward probe's hit and the ground under the feet.
    struct EnvironmentScanResult {
        glm::vec3 wallHitPoint{0.0f}; // zero when the forward probe hit nothing
        bool groundEndDetected = false;
        bool wallDetected = false;
        float wallHeight = 0.0f; // top of what was hit above the feet; 0 when nothing was hit
        ObstacleType obstacleType = ObstacleType::Wall;
    };

    engine::LayerMask scanLayers;     // the layers of the ground and forward probes
    float groundCheckDistance = 5.0f; // length of the downward probe

    void fields(engine::Fields& f) override;

    // A wall on the "ClimbableWalls" layer within 1 unit ahead whose top is less than maxHeight above the
    // feet.
    bool CanClimb(float maxHeight) const;
    // The top of the climbable wall within 1 unit ahead above the feet; 0 when there is none.
    float ClimbableWallHeight() const;
    // Nothing on scanLayers lies within 0.5 ahead at 1.8 above the feet.
    bool CheckLedgeClearance() const;
    // No climbable wall lies within 0.5 ahead at 1.8 above the feet: the hands are over its top.
    bool ReachedLedge() const;
    EnvironmentScanResult ScanEnvironment(float scanRange) const;
    // The top, above the feet, of what lies within 5 units ahead; 0 when nothing does.
    float GetNextObstacleHeight() const;
    // The depth along the facing of what lies within 5 units ahead (of its axis-aligned box); 0 when
    // nothing does.
    float GetNextObstacleLength() const;
    // Whether the standing capsule (feet at the position, `height` high, `radius` wide) would meet
    // anything on scanLayers: there is no room to stand up from a slide.
    bool IsHeadroomBlocked(float height, float radius) const;

private:
    // A probe from `above` units over the feet along the facing.
    bool probe(float above, float range, engine::LayerMask mask, engine::RaycastHit& hit) const;
    float topAboveFeet(const engine::RaycastHit& hit) const;
    glm::vec3 facing() const;
};

ENGINE_ENUM_NAMES(EnvironmentSensor::ObstacleType, "Wall", "Ledge", "SlideObstacle", "BoostPad");
