#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

// The flying pieces of a demolished Breakable (made by it): each follows its own throw from where it
// started, the same at any frame rate, and shrinks away in the last third of its life; then the whole
// set is destroyed.
class ShatterFragments : public Behaviour {
public:
    struct Piece {
        Ref<Object> object;
        glm::vec3 start{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 spinAxis{0, 1, 0};
        float spinSpeed = 0.0f; // degrees per second
    };
    std::vector<Piece> pieces;
    float lifetime = 2.0f;
    float gravity = 9.81f;

    void update() override;
    float age() const { return age_; }

private:
    float age_ = 0.0f;
};

} // namespace engine
