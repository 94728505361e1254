#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class AudioClip;
class Fields;

// A field naming a clip of the clip library (one the game registered, or added).
struct AudioClipRef {
    std::string name;
    const AudioClip* clip = nullptr;
    explicit operator bool() const { return clip != nullptr; }
};

void read(Fields& f, const nlohmann::json& j, AudioClipRef& v);
void write(nlohmann::json& j, const AudioClipRef& v);

} // namespace engine
