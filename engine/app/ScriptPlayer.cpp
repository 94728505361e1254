/*
 * Checks a script's steps when it is loaded and plays them later against the run's clock. Loading
 * copies each step into a list sorted by time; runDue then moves a cursor through that list and
 * hands each due step to the hook for its action. Since the shape of each step is checked on
 * loading, runDue reads the fields without testing them again. picturesBy looks ahead from the
 * same cursor without moving it. Hooks must be set before their steps come due, or those steps
 * fail.
 */
#include "engine/app/ScriptPlayer.h"

#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

using nlohmann::json;

namespace {
// Summed frame times drift: a step is due within this margin of its time.
constexpr double kDueMargin = 1e-9;
// A step's action is found by looking for these keys. A name added here also needs a branch in
// runDue, since a step that matches no branch there passes as a success without doing anything.
const char* const kActions[] = {"press", "type", "key", "touch", "axis", "screenshot", "stop"};

// A number that a float holds (touch points, axis values, drag times).
bool isFloat(const json& v) {
    // Compared as a double, before any narrowing: 1e39 is a valid JSON number but too large for a
    // float, so it is refused.
    return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
}

std::string missing(const char* what) {
    return std::string("this build cannot ") + what + " yet";
}
} // namespace

bool ScriptPlayer::picturesBy(double realTime, bool stopToo) const {
    // Stopping at the first later step relies on the sort by time. For a time of 2.0, a step at
    // 2.0 counts and one at 2.1 ends the search.
    for (size_t i = next_; i < steps_.size() && steps_[i].at <= realTime + kDueMargin; ++i)
        if (steps_[i].action == "screenshot" || (stopToo && steps_[i].action == "stop")) return true;
    return false;
}

bool ScriptPlayer::load(const std::string& file, std::string& error) {
    try {
        return loadJson(SceneLoader::parseFile(file), file, error);
    } catch (const std::exception& e) {
        error = std::string("script ") + e.what();
        return false;
    }
}

bool ScriptPlayer::loadJson(const json& doc, const std::string& name, std::string& error) {
    // Loading replaces an earlier script and rewinds the cursor. After a failure the steps before
    // the bad one remain in the list, so the result must be checked before playing.
    name_ = name;
    steps_.clear();
    next_ = 0;
    if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array()) {
        error = name + ": a script holds {\"steps\": [...]}";
        return false;
    }
    const auto& list = doc["steps"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& s = list[i];
        const std::string where = name + ": step " + std::to_string(i + 1);
        if (!s.is_object() || !s.contains("at") || !s["at"].is_number() || s["at"].get<double>() < 0) {
            error = where + ": needs \"at\", a number of seconds from the start";
            return false;
        }
        Step step;
        step.at = s["at"].get<double>();
        step.spec = s;
        // Keeps the step's place in the file, counted from 1, because sorting may move it and
        // error messages name this number.
        step.index = i + 1;
        // Goes through all the names instead of stopping at the first match, so that a step with
        // both "press" and "key" is refused.
        for (const char* a : kActions)
            if (s.contains(a)) {
                if (!step.action.empty()) {
                    error = where + ": has two actions (\"" + step.action + "\" and \"" + a + "\")";
                    return false;
                }
                step.action = a;
            }
        if (step.action.empty()) {
            error = where + ": has no action (press, type, key, touch, axis, screenshot or stop)";
            return false;
        }
        const json& v = s[step.action];
        // Starts true, so "stop" accepts any value. The text of a "type" step may be empty, but
        // the target of a "press" may not.
        bool ok = true;
        if (step.action == "press" || step.action == "key" || step.action == "screenshot" ||
            step.action == "axis")
            ok = v.is_string() && !v.get<std::string>().empty();
        if (step.action == "type") ok = v.is_string() && s.contains("text") && s["text"].is_string();
        if (step.action == "axis") ok = ok && s.contains("value") && isFloat(s["value"]);
        if (step.action == "touch") {
            auto point = [](const json& p) {
                return p.is_array() && p.size() == 2 && isFloat(p[0]) && isFloat(p[1]);
            };
            ok = point(v) && (!s.contains("to") || point(s["to"])) &&
                 (!s.contains("seconds") || (isFloat(s["seconds"]) && s["seconds"].get<double>() >= 0));
        }
        if (!ok) {
            error = where + ": the \"" + step.action + "\" step is malformed";
            return false;
        }
        steps_.push_back(std::move(step));
    }
    // The stable sort keeps file order among equal times: a type step and a press step both at 2.0
    // run as written.
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    return true;
}

ScriptPlayer::Result ScriptPlayer::runDue(double realTime, std::string& error) {
    Hooks& h = hooks_;
    // One call may run several steps, so a long frame catches up on all that came due in it.
    while (next_ < steps_.size() && steps_[next_].at <= realTime + kDueMargin) {
        // The cursor moves on before the step runs, so a step that stops or fails is not run again
        // by a later call.
        const Step& step = steps_[next_++];
        const json& s = step.spec;
        const json& v = s[step.action];
        std::string target = v.is_string() ? v.get<std::string>() : std::string();
        std::string failure;
        // Steps that follow the stop are left unrun, even those due at the same time.
        if (step.action == "stop") return Result::Stop;
        if (step.action == "press")
            failure = h.press ? h.press(target) : missing("press buttons");
        else if (step.action == "type")
            failure = h.type ? h.type(target, s["text"].get<std::string>()) : missing("type into fields");
        else if (step.action == "key")
            failure = h.key ? h.key(target) : missing("press keys");
        else if (step.action == "axis")
            failure = h.axis ? h.axis(target, s["value"].get<float>()) : missing("hold axes");
        else if (step.action == "screenshot")
            failure = h.screenshot ? h.screenshot(target) : missing("take screenshots");
        else if (step.action == "touch") {
            const bool drag = s.contains("to");
            // Without "to" the end point is the start point. The target becomes the point's JSON
            // text, such as [10,20], because a touch has no string to name in an error.
            const json to = drag ? s["to"] : v;
            target = v.dump();
            failure = h.touch ? h.touch(v[0].get<float>(), v[1].get<float>(), drag, to[0].get<float>(),
                                        to[1].get<float>(), s.value("seconds", 0.0f))
                              : missing("touch the screen");
        }
        if (!failure.empty()) {
            error = name_ + ": step " + std::to_string(step.index) + " (" + step.action + " \"" + target +
                    "\" at " + std::to_string(step.at) + " s) failed: " + failure;
            return Result::Failed;
        }
    }
    return Result::Continue;
}

} // namespace engine
