#include "engine/camera/CameraRig.h"

#include "engine/camera/CameraRigs.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Systems.h"

#include <nlohmann/json.hpp>

namespace engine {

ENGINE_COMPONENT(CameraRig);

void CameraLens::fields(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("dutch", dutch);
    // Both ends are refused: FramingBody divides by the tangent of half this angle, which is 0 at
    // 0 degrees and has no finite value at 180.
    if (f.reading() && (fieldOfView <= 0.0f || fieldOfView >= 180.0f))
        f.fail("a field of view is 0 to 180 degrees");
}

// A stage record of a scene file: null or absent for none, else the stage's fields.
template <class T>
requires std::is_base_of_v<CameraStage, T>
void read(Fields& f, const nlohmann::json& j, std::unique_ptr<T>& stage) {
    if (j.is_null()) {
        stage.reset();
        return;
    }
    if (!stage) stage = std::make_unique<T>();
    T& s = *stage;
    fieldio::readAny(f, j, s);
}
template <class T>
requires std::is_base_of_v<CameraStage, T>
void write(nlohmann::json& j, const std::unique_ptr<T>& stage) {
    if (!stage) {
        j = nullptr;
        return;
    }
    j = nlohmann::json::object();
    Fields nested(Fields::Mode::Write, j, nullptr);
    stage->fields(nested);
}

void CameraRig::fields(Fields& f) {
    f("priority", priority);
    f("follow", follow);
    f("lookAt", lookAt);
    f("lens", lens);
    f("blendTime", blendTime);
    if (f.reading()) {
        std::unique_ptr<FollowBody> followBody;
        std::unique_ptr<FramingBody> framingBody;
        f("followBody", followBody);
        f("framingBody", framingBody);
        if (followBody && framingBody) f.fail("a rig has one body: followBody or framingBody");
        if (followBody) body_ = std::move(followBody);
        if (framingBody) body_ = std::move(framingBody);
        f("collider", collider_);
        f("aim", aim_);
        f("noise", noise_);
        return;
    }
    if (auto* b = stage<FollowBody>()) f("followBody", *b);
    if (auto* b = stage<FramingBody>()) f("framingBody", *b);
    if (collider_) f("collider", *collider_);
    if (aim_) f("aim", *aim_);
    if (noise_) f("noise", *noise_);
}

void CameraRig::onEnable() {
    previousValid_ = false; // a rig that comes alive cuts to its target
    liveSince_ = Systems::get<CameraRigs>().add(this);
}

void CameraRig::onDisable() {
    Systems::get<CameraRigs>().remove(this);
}

void CameraRig::forceCameraPosition(const glm::vec3& position, const glm::quat& rotation) {
    Transform& t = object().transform();
    t.setPosition(position);
    t.setRotation(rotation);
    if (body_) body_->reset();
    if (collider_) collider_->reset();
    if (aim_) aim_->reset();
    previousValid_ = true;
    shot_.position = position;
    shot_.rotation = glm::normalize(rotation * maths::euler({0, 0, lens.dutch}));
}

void CameraRig::shiftBy(const glm::vec3& step) {
    const Transform& t = object().transform();
    forceCameraPosition(t.position() + step, t.rotation());
}

void CameraRig::step(float dt) {
    Transform& t = object().transform();
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    const bool snap = !previousValid_;
    // The body goes on from where it had the camera, under the collider's climb.
    if (collider_) position -= collider_->lift();
    if (body_) position = body_->place(*this, position, rotation, dt, snap);
    if (collider_)
        position =
            collider_->resolve(*this, position, body_ ? body_->wanted(*this, position) : position, dt, snap);
    if (aim_ && !stage<FramingBody>())
        rotation =
            aim_->aim(*this, position, rotation, dt, snap, collider_ ? collider_->lead() : glm::vec3(0.0f));
    t.setPosition(position);
    t.setRotation(rotation);
    previousValid_ = true;
    glm::vec3 shake(0.0f), turn(0.0f);
    if (noise_) noise_->step(dt, shake, turn);
    shot_.position = position + rotation * shake;
    shot_.rotation = glm::normalize(rotation * maths::euler({0, 0, lens.dutch}) * maths::euler(turn));
    shot_.fieldOfView = lens.fieldOfView;
}

} // namespace engine
