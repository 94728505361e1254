/*
 * Switches between camera stations and drives the demonstration effects from keys and buttons. A
 * station is an index shared by the stations, panels and titles lists, and every change goes
 * through Show, which checks the index and then updates all three together with current_. The
 * ragdoll belongs to one station: Show drops it on arrival and clears it on leaving. Apart from
 * the stations, update moves the runner along its circle each frame.
 */
#include "Scripts/Camera/CameraGallery.h"

#include "CameraEffectsManager.h"
#include "Scripts/Camera/IsometricCamera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

#include <cmath>

ENGINE_COMPONENT(CameraGallery);

using engine::Input;
using engine::KeyCode;

namespace {
// The rig that the ragdoll's switch makes (the name of its template's object).
constexpr const char* kRagdollCamera = "Ragdoll Cam";
} // namespace

void CameraGallery::fields(engine::Fields& f) {
    f("stations", stations);
    f("panels", panels);
    f("titles", titles);
    f("title", title);
    f("player", player);
    f("runRadius", runRadius);
    f("runSpeed", runSpeed);
    f("effects", effects);
    f("isometric", isometric);
    f("ragdollStation", ragdollStation);
    f("ragdollTemplate", ragdollTemplate);
    f("ragdollSpawn", ragdollSpawn);
    f("ragdollWatchRig", ragdollWatchRig);
    f("firstStation", firstStation);
    // Show uses one index for all three lists but checks it against stations alone, so unequal
    // lengths must be refused here, while the data is read.
    if (f.reading() && (panels.size() != stations.size() || titles.size() != stations.size()))
        f.fail("stations, panels and titles are lists of the same length");
}

void CameraGallery::ops(engine::Ops& o) {
    o("Show", &CameraGallery::Show);
    o("Next", &CameraGallery::Next);
    o("Previous", &CameraGallery::Previous);
    o("Booster", &CameraGallery::Booster);
    o("Shake", &CameraGallery::Shake);
    o("Zoom", &CameraGallery::Zoom);
    o("IsoShake", &CameraGallery::IsoShake);
    o("DropRagdoll", &CameraGallery::DropRagdoll);
}

void CameraGallery::start() {
    // An index out of range is ignored by Show, which leaves current_ at -1 and the scene's
    // objects as they were.
    Show(firstStation);
}

void CameraGallery::update() {
    static constexpr KeyCode kDigits[] = {KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3,
                                          KeyCode::Digit4, KeyCode::Digit5, KeyCode::Digit6,
                                          KeyCode::Digit7, KeyCode::Digit8, KeyCode::Digit9};
    // Key 1 is station 0. A digit past the last station needs no check here because Show returns
    // early.
    for (int i = 0; i < 9; ++i)
        if (Input::getKeyDown(kDigits[i])) Show(i);
    if (Input::getKeyDown(KeyCode::RightArrow)) Next();
    if (Input::getKeyDown(KeyCode::LeftArrow)) Previous();
    // These keys work only while the effects component is active and enabled. The operations
    // called by buttons check only that effects is set.
    if (effects && effects->isActiveAndEnabled()) {
        if (Input::getKeyDown(KeyCode::V)) effects->VaultEffect();
        if (Input::getKeyDown(KeyCode::J)) effects->JumpEffect();
        if (Input::getKeyDown(KeyCode::C)) effects->ClimbUpEffect();
        if (Input::getKeyDown(KeyCode::B)) Booster();
        if (Input::getKeyDown(KeyCode::I)) Shake();
        if (Input::getKeyDown(KeyCode::Z)) Zoom();
        if (Input::getKeyDown(KeyCode::R)) effects->ResetToDefaultSettings();
    }

    // The runner goes round the yard, facing where it runs.
    if (!player || runRadius <= 0.0f) return;
    // Speed along the circle divided by the radius gives radians per second: 3.5 / 7 = 0.5, so one
    // lap takes 2 pi / 0.5, about 12.6 seconds. The early return above keeps a radius of 0 out of
    // this division.
    angle_ += runSpeed / runRadius * engine::Time::deltaTime();
    const glm::vec3 at(runRadius * std::cos(angle_), 0.0f, runRadius * std::sin(angle_));
    // This is the derivative of the position by the angle, already of unit length. At angle 0 the
    // runner is at (7, 0, 0) and faces (0, 0, 1), the way it moves when runSpeed is positive.
    const glm::vec3 heading(-std::sin(angle_), 0.0f, std::cos(angle_));
    engine::Transform& t = player->transform();
    t.setPosition(at);
    t.setRotation(engine::maths::lookRotation(heading));
}

void CameraGallery::Show(int station) {
    const int n = static_cast<int>(stations.size());
    if (station < 0 || station >= n) return;
    // Showing the ragdoll station again is left out here because DropRagdoll clears the old
    // ragdoll itself.
    if (current_ == ragdollStation && station != ragdollStation) clearRagdoll();
    for (int i = 0; i < n; ++i) {
        // The chosen station is skipped so that showing it again does not switch it off and on.
        // The others go off before it comes on, so their cameras do not overlap.
        if (i == station) continue;
        engine::setActiveIfPresent(stations[i], false);
        engine::setActiveIfPresent(panels[i], false);
    }
    engine::setActiveIfPresent(stations[station], true);
    engine::setActiveIfPresent(panels[station], true);
    // This must be set before DropRagdoll is called below, since that method refuses to run while
    // current_ is another station.
    current_ = station;
    if (title) title->text = titles[station];
    if (station == ragdollStation) DropRagdoll();
}

void CameraGallery::Next() {
    const int n = static_cast<int>(stations.size());
    // Wraps past the end: with 5 stations, 4 leads to 0. Before any station is shown, -1 also
    // leads to 0.
    if (n > 0) Show((current_ + 1) % n);
}

void CameraGallery::Previous() {
    const int n = static_cast<int>(stations.size());
    // Adding n keeps the left side of % from going negative at the first station: with 5 stations,
    // 0 gives (0 + 5 - 1) % 5 = 4.
    if (n > 0) Show((current_ + n - 1) % n);
}

void CameraGallery::Booster() {
    if (effects) effects->BoosterEffect(2.0f, 1.0f);
}

void CameraGallery::Shake() {
    if (effects) effects->ImpactShake(2.5f, 0.6f);
}

void CameraGallery::Zoom() {
    if (effects) effects->ZoomEffect(35.0f, 0.4f, true, 0.6f);
}

void CameraGallery::IsoShake() {
    if (isometric) isometric->Shake(3.0f, 0.6f);
}

void CameraGallery::DropRagdoll() {
    if (current_ != ragdollStation || !ragdollTemplate) return;
    clearRagdoll();
    // The previous ragdoll's RagdollCameraSwitcher switched this rig off, so it is turned on again
    // and every drop starts from the same view.
    engine::setActiveIfPresent(ragdollWatchRig, true);
    const engine::Transform* spawn = ragdollSpawn ? &ragdollSpawn->transform() : nullptr;
    ragdoll_ = spawn ? ragdollTemplate->instantiate(spawn->position(), spawn->rotation())
                     : ragdollTemplate->instantiate();
}

// Removes the ragdoll and the rigs made for it. Rigs are found by exact name among the scene's
// roots, so kRagdollCamera must match the name of the template's object. An object waiting to be
// destroyed can still be listed there, hence the destroyPending check.
void CameraGallery::clearRagdoll() {
    if (ragdoll_) engine::Object::destroy(ragdoll_.get());
    ragdoll_.reset();
    // The switch made a rig of its own at the scene's root: it goes with its ragdoll.
    for (engine::Object* o : engine::Object::roots())
        if (o->name == kRagdollCamera && !o->destroyPending()) engine::Object::destroy(o);
}
