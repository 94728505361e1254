#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}
class CameraEffectsManager;
class IsometricCamera;

// The camera gallery: one runner circling the yard and a row of stations, each with its own camera
// and panel of buttons, shown one at a time (keys 1 to 9, the arrow keys, or the Prev and Next buttons).
// Its operations stand in for the effects that take more than one argument, which buttons cannot pass.
class CameraGallery : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Object>> stations;
    std::vector<engine::Ref<engine::Object>> panels;
    std::vector<std::string> titles;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Object> player;
    float runRadius = 7.0f;
    float runSpeed = 3.5f; // units per second along the circle
    engine::Ref<CameraEffectsManager> effects;
    engine::Ref<IsometricCamera> isometric;
    int ragdollStation = -1;
    engine::TemplateRef ragdollTemplate;
    engine::Ref<engine::Object> ragdollSpawn;
    engine::Ref<engine::Object> ragdollWatchRig; // the station's main rig, which the ragdoll switches off
    int firstStation = 0;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void start() override;
    void update() override;

    void Show(int station);
    void Next();
    void Previous();
    void Booster();
    void Shake();
    void Zoom();
    void IsoShake();
    void DropRagdoll();
    int current() const { return current_; }

private:
    void clearRagdoll();

    int current_ = -1;
    float angle_ = 0.0f;
    engine::Ref<engine::Object> ragdoll_;
};
