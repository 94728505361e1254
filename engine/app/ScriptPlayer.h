#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Plays timed input actions from a script file, so a whole road through the game can be driven
// from outside: {"steps": [{"at": 8.0, "press": "Canvas/Menu/PlayButton"}, ...]}.
// `at` counts real seconds from the start of the run.
class ScriptPlayer {
public:
    struct Step {
        double at = 0;
        std::string action; // press, type, key, touch, axis, hold, release, mouse, scroll, screenshot, stop
        nlohmann::json spec;
        size_t index = 0;
    };

    // What each action does; the runner installs them. Each returns an empty string on success,
    // else the reason it failed.
    struct Hooks {
        std::function<std::string(const std::string& path)> press;
        std::function<std::string(const std::string& path, const std::string& text)> type;
        std::function<std::string(const std::string& key)> key;
        std::function<std::string(float x, float y, bool drag, float toX, float toY, float seconds)> touch;
        std::function<std::string(const std::string& axis, float value)> axis;
        std::function<std::string(const std::string& file)> screenshot;
        // A key (SDL name) or mouse button ("Mouse Left", "Mouse Right", "Mouse Middle") held down or let go.
        std::function<std::string(const std::string& name, bool down)> hold;
        // The mouse pointer moved to a point (pixels from the top-left), over `seconds` when given.
        std::function<std::string(float x, float y, float seconds)> mouse;
        std::function<std::string(float notches)> scroll;
    };
    Hooks& hooks() { return hooks_; }

    // Reads a script; false with a message naming the file and the step on a bad script.
    bool load(const std::string& file, std::string& error);
    bool loadJson(const nlohmann::json& doc, const std::string& name, std::string& error);

    enum class Result { Continue, Stop, Failed };
    // Runs the steps due at this real time. On a failure `error` names the step and its target.
    Result runDue(double realTime, std::string& error);
    bool finished() const { return next_ >= steps_.size(); }
    // Whether a step still to run by this real time takes a screenshot (or, when asked, stops the run),
    // so that the frame before it must keep its picture.
    bool picturesBy(double realTime, bool stopToo) const;
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::string name_;
    Hooks hooks_;
    std::vector<Step> steps_;
    size_t next_ = 0;
};

} // namespace engine
