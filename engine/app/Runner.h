#pragma once
#include "engine/app/RunOptions.h"
#include "engine/ui/UiElement.h"

#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

// Runs the game: makes the engine over the data folder, loads the first scene and plays frames, in
// a window or headless at a fixed frame time. Exit status 0 on a normal end, 2 on bad options, a
// missing scene or a damaged scene file, 3 on a failed script step.
class Runner {
public:
    static int main(int argc, char** argv);
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int run(const RunOptions& options, std::ostream& out, std::ostream& err);

    // {"scene", "buildIndex", "frame", "gameTime", "realTime", "timeScale", "settings"}, and
    // "objects" with the state of each watched path (null for a missing object), and "ui" with the
    // given interface elements when there are any to give.
    static nlohmann::json state(const std::vector<std::string>& watch = {},
                                const std::vector<UiElement>* ui = nullptr);
    // An element of the "ui" list: {"path", "rect": [x, y, w, h] in whole pixels, "text" for texts, and
    // "ad", "opaque", "cut" when true}.
    static nlohmann::json uiJson(const UiElement& element);
};

} // namespace engine
