#pragma once
#include "engine/core/EnumNames.h"
#include "engine/tween/AnimationCurve.h"

#include <string>
#include <vector>

namespace engine {

// What a clip's track moves on its object: the transform's local position, rotation (Euler degrees) or
// scale, a rect transform's anchored position or size, its graphic's alpha, or the alpha of every graphic
// of the object and below it (a window fading as a whole).
enum class AnimChannel { Position, Rotation, Scale, AnchoredPosition, SizeDelta, Alpha, GroupAlpha };

// A track's values are relative to the object's rest value (what it had when its animator first bound
// it): positions, anchored positions and sizes are added to it, rotations turn it, scales and alphas
// multiply it. So a clip written once serves every window or rig of its kind.
inline bool channelMultiplies(AnimChannel c) {
    return c == AnimChannel::Scale || c == AnimChannel::Alpha || c == AnimChannel::GroupAlpha;
}

// Keyframed motion of a few objects below an animator: each track names an object (a descendant found by
// name, a path of names with '/', or "" for the animator's own object) and one channel, with a curve per
// axis (an axis without a curve stays at its rest value).
struct AnimationClip {
    struct Track {
        std::string path;
        AnimChannel channel = AnimChannel::Rotation;
        AnimationCurve axes[3];
        bool hasAxis[3] = {false, false, false};
    };
    std::string name;
    std::string file;
    float length = 1.0f; // seconds
    bool loop = false;
    std::vector<Track> tracks;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::AnimChannel, "position", "rotation", "scale", "anchoredPosition", "sizeDelta",
                  "alpha", "groupAlpha");
