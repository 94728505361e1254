#pragma once
#include "QV_AllData/CheckpointRunner.h"
#include "Scripts/RaceRunner.h"

namespace engine {
class Joystick;
class TrailRenderer;
} // namespace engine

class CameraControls;

// The player's runner on a course: it runs along world +Z by itself once the race manager lets it
// move, is steered sideways by the touch joystick (which follows the keyboard's "Horizontal" axis when
// untouched), and probes the course every physics step: it climbs walls ahead, runs along side walls in
// the air and jumps at anything within 2 units ahead of its feet. Course pieces start its other moves
// (jump over, vault, slide in slow motion, long slide, boosted jumps). The model leans with the steering.
//
// The mission revive puts the runner at lastCheckpoint (its start pose until the first checkpoint)
// and calls ResetMovementValues.
class PlayerScript : public RaceRunner, public CheckpointRunner {
public:
    static inline engine::Ref<PlayerScript> instance; // the last one created

    // The follow camera's offsets.
    static constexpr glm::vec3 kNormalOffset{0.0f, 5.5f, -2.2f};
    static constexpr glm::vec3 kClimbOffset{0.0f, 6.15f, -2.5f};
    static constexpr glm::vec3 kSlideOffset{1.0f, 4.5f, -1.5f};

    engine::Ref<engine::Joystick> joystick; // handed over by the race interface
    float strafeSpeed = 5.0f;               // sideways units per second per unit of axis value
    engine::LayerMask edges; // course edges that stop the steering like a side wall, but are not run along
    float defaultStrafeSpeed = 0.0f;
    glm::quat frontRotationTargetLeft{1, 0, 0, 0};
    glm::quat frontRotationTargetRight{1, 0, 0, 0};
    bool onLongSlide = true; // the long-slide piece clears it on exit
    engine::Ref<engine::Object> raycastPositionBottom;
    engine::Ref<engine::ParticleSystem> speedEffect;
    engine::Ref<engine::ParticleSystem> speedUpEffect;
    engine::Ref<engine::TrailRenderer> trailEffect;
    engine::Ref<engine::Object> IdleCam;
    engine::Ref<engine::Object> RunningSound;
    engine::Ref<engine::Object> RunerCam;
    engine::Ref<CameraControls> ChangeOffset;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    void ResetMovementValues() override;
    engine::Ref<engine::Object> reviveCheckpoint() const override { return lastCheckpoint; }
    engine::Sequence Jump() override;
    engine::Sequence PerformSlide() override;
    engine::Sequence LongSlides();
    engine::Sequence ClimbUp();
    void CheckPlayerState();

private:
    void setCameraOffset(const glm::vec3& offset);
    void lean(float steer);
    // A course edge within reach on that side.
    bool probeEdge(const glm::vec3& direction) const;
    void wallRun() override;
};
