/*
 * Parses a clip file's JSON into clips that are handed out as const. Checking is strict: an
 * unknown key, channel or axis throws with the file and the dotted path of the field. Each clip is
 * read in two passes, first its own keys, then its tracks, where every channel of an object
 * becomes a separate track. The set is returned only after the whole document has passed, so a
 * damaged file yields no partial set.
 */
#include "engine/anim/AnimationClipSet.h"

#include "engine/core/Fields.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

using nlohmann::json;

namespace {
[[noreturn]] void fail(const std::string& file, const std::string& field, const std::string& what) {
    throw SceneError(file + ": field \"" + field + "\": " + what);
}

// How many axes a channel has. This bounds both how far a single curve is spread and which axis
// names are accepted.
int axesOf(AnimChannel c) {
    switch (c) {
    case AnimChannel::AnchoredPosition:
    case AnimChannel::SizeDelta:
        return 2;
    case AnimChannel::Alpha:
    case AnimChannel::GroupAlpha:
        return 1;
    default:
        return 3;
    }
}

// Turns the parser's invalid_argument, which knows neither file nor field, into an error that
// names both. As fail does not return, no path ends without a value.
AnimationCurve curve(const json& j, const std::string& file, const std::string& field) {
    try {
        return curveFromJson(j);
    } catch (const std::invalid_argument& e) {
        fail(file, field, e.what());
    }
}
} // namespace

std::shared_ptr<const AnimationClipSet> AnimationClipSet::fromJson(const json& doc, const std::string& file) {
    auto set = std::make_shared<AnimationClipSet>();
    set->file_ = file;
    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object())
        fail(file, "clips", "a clip file holds {\"clips\": {name: clip, ...}}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "clips") fail(file, it.key(), "unknown key");
    for (auto c = doc["clips"].begin(); c != doc["clips"].end(); ++c) {
        const std::string at = "clips." + c.key();
        const json& spec = c.value();
        if (!spec.is_object()) fail(file, at, "a clip is an object with \"tracks\"");
        auto clip = std::make_shared<AnimationClip>();
        clip->name = c.key();
        clip->file = file;
        // The latest key time over all tracks of the clip, from which the default length comes.
        float lastKey = 0.0f;
        // The first pass refuses unknown keys and wrong types, so the code below can read the
        // tracks and the length without checking them again.
        for (auto k = spec.begin(); k != spec.end(); ++k) {
            if (k.key() == "length") {
                if (!k->is_number() || k->get<double>() <= 0) fail(file, at + ".length", "a positive number");
            } else if (k.key() == "loop") {
                if (!k->is_boolean()) fail(file, at + ".loop", "true or false");
                clip->loop = k->get<bool>();
            } else if (k.key() == "tracks") {
                if (!k->is_object()) fail(file, at + ".tracks", "an object of tracks by object name");
            } else {
                fail(file, at + "." + k.key(), "unknown key");
            }
        }
        if (spec.contains("tracks")) {
            for (auto t = spec["tracks"].begin(); t != spec["tracks"].end(); ++t) {
                // An empty name, meaning the animator's own object, is written as two quotes so
                // that the error path does not show a gap.
                const std::string tat = at + ".tracks." + (t.key().empty() ? std::string("\"\"") : t.key());
                if (!t->is_object())
                    fail(file, tat, "an object of channels (\"rotation\", \"position\", ...)");
                for (auto ch = t->begin(); ch != t->end(); ++ch) {
                    const std::string cat = tat + "." + ch.key();
                    AnimationClip::Track track;
                    track.path = t.key();
                    int channel = -1;
                    // The index of the matching name is cast to the enum, so the name list must
                    // keep the order of the enumerators: "scale" is found at index 2, which is
                    // Scale.
                    for (int i = 0; i < EnumNames<AnimChannel>::count; ++i)
                        if (EnumNames<AnimChannel>::names[i] == ch.key()) channel = i;
                    if (channel < 0)
                        fail(file, cat,
                             "unknown channel (position, rotation, scale, anchoredPosition, sizeDelta, "
                             "alpha, groupAlpha)");
                    track.channel = static_cast<AnimChannel>(channel);
                    const int axes = axesOf(track.channel);
                    if (ch->is_array()) {
                        // A bare array fits scale, whose three axes share the curve, and the
                        // one-axis channels. For rotation or position it would not say which axis
                        // is meant, so it is refused.
                        if (track.channel != AnimChannel::Scale && axes != 1)
                            fail(file, cat, "give the curves by axis: {\"x\": [...], ...}");
                        const AnimationCurve c1 = curve(*ch, file, cat);
                        for (int a = 0; a < axes; ++a) {
                            track.axes[a] = c1;
                            track.hasAxis[a] = true;
                        }
                    } else if (ch->is_object()) {
                        for (auto ax = ch->begin(); ax != ch->end(); ++ax) {
                            const std::string& name = ax.key();
                            // For a two-axis channel such as sizeDelta, "z" maps to 2 and is
                            // refused below; for alpha only "x" passes.
                            const int a = name == "x" ? 0 : name == "y" ? 1 : name == "z" ? 2 : -1;
                            if (a < 0 || a >= axes) fail(file, cat + "." + name, "unknown axis");
                            track.axes[a] = curve(*ax, file, cat + "." + name);
                            track.hasAxis[a] = true;
                        }
                    } else {
                        fail(file, cat, "a curve or an object of curves by axis");
                    }
                    for (int a = 0; a < 3; ++a)
                        if (track.hasAxis[a]) lastKey = std::max(lastKey, track.axes[a].endTime());
                    clip->tracks.push_back(std::move(track));
                }
            }
        }
        // A given length wins even when keys lie beyond it. Otherwise, tracks ending at 0.5 and
        // 0.7 give 0.7, and a clip without tracks gets 0.001, so the default stays above zero.
        clip->length = spec.contains("length") ? spec["length"].get<float>() : std::max(lastKey, 1e-3f);
        set->clips_[clip->name] = std::move(clip);
    }
    return set;
}

// The result shares ownership, so a clip outlives its set for as long as someone holds it.
std::shared_ptr<const AnimationClip> AnimationClipSet::find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

} // namespace engine
