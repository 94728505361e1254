#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class AudioClip;
class Fields;

// A field naming a clip of the clip library (one the game registered, or added). The name is checked
// when the field is read; the clip itself is made when it is first played (get()), so that a scene's
// sounds cost nothing until they sound.
struct AudioClipRef {
    AudioClipRef() = default;
    explicit AudioClipRef(const AudioClip* clip);

    std::string name;
    // The clip, made on the first call; null when no clip is named.
    const AudioClip* get() const;
    explicit operator bool() const { return !name.empty(); }

private:
    mutable const AudioClip* clip_ = nullptr;
};

void read(Fields& f, const nlohmann::json& j, AudioClipRef& v);
void write(nlohmann::json& j, const AudioClipRef& v);

} // namespace engine
