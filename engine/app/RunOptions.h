#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The command line of `parkour`.
struct RunOptions {
    bool headless = false;
    std::string scene;          // empty: build index 0
    std::string build;          // empty: the game's build list, else Scenes/NAME-build.json
    std::optional<long> frames; // bound of the run
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    std::string dataDir;
    unsigned long long seed = 1;
    bool seedGiven = false;
    std::string screenshot;
    bool printState = false;
    std::string script;
    std::vector<std::string> watch; // object paths whose state --print-state adds
    bool ui = false;                // --print-state adds the interface elements of the last frame
    int width = 1280;
    int height = 720;
    bool debugPhysics = false; // the physics' debug picture from the start (F3 switches it)
    bool help = false;

    // Parses argv; on a bad option returns false with a message in `error`.
    static bool parse(const std::vector<std::string>& args, RunOptions& out, std::string& error);
    static const char* usage();
};

} // namespace engine
