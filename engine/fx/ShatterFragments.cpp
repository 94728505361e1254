#include "engine/fx/ShatterFragments.h"

#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void ShatterFragments::update() {
    age_ += Time::deltaTime();
    const float t = std::min(age_, lifetime);
    const float shrink = std::clamp((lifetime - t) / (lifetime / 3.0f), 0.0f, 1.0f);
    for (const Piece& p : pieces) {
        Object* o = p.object.get();
        if (!o) continue;
        Transform& tr = o->transform();
        tr.setPosition(p.start + p.velocity * t + glm::vec3(0, -0.5f * gravity * t * t, 0));
        tr.setRotation(glm::normalize(maths::angleAxis(p.spinSpeed * t, p.spinAxis) * p.rotation));
        tr.setLocalScale(p.scale * shrink);
    }
    if (age_ >= lifetime) Object::destroy(&object());
}

} // namespace engine
