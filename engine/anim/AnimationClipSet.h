#pragma once
#include "engine/anim/AnimationClip.h"

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// A file of named clips (JSON, under the game's assets):
//   {"clips": {"Run": {"length": 0.7, "loop": true, "tracks": {
//       "LeftUpperLeg": {"rotation": {"x": [[0, -35], [0.35, 35], [0.7, -35]]}},
//       "Hips": {"position": {"y": [[0, 0], [0.175, 0.04], [0.35, 0]]}},
//       "": {"scale": [[0, 0], [0.25, 1]], "alpha": [[0, 0], [0.25, 1]]}}}}}
// A track names an object; each of its channels is a curve (scale: one curve for every axis; alpha and
// groupAlpha have one) or an object of curves by axis ("x", "y", "z"). "length" defaults to the last key's
// time.
class AnimationClipSet {
public:
    // Throws SceneError naming the file and the field.
    static std::shared_ptr<const AnimationClipSet> fromJson(const nlohmann::json& doc,
                                                            const std::string& file);

    const std::string& file() const { return file_; }
    // The clip of that name, or null.
    std::shared_ptr<const AnimationClip> find(const std::string& name) const;
    const std::map<std::string, std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }

private:
    std::string file_;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

} // namespace engine
