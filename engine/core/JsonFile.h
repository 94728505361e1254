#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// The one way the game reads JSON (scenes, templates, build lists, scripts, the services' files):
// objects and lists may nest at most kMaxDepth deep, so a file nested absurdly deep is an error
// instead of a stack overflow in whatever walks it later.
class JsonFile {
public:
    static constexpr int kMaxDepth = 256;

    // Parses `text`; with `comments`, // and /* */ comments are allowed. On failure returns false and
    // `error` says why ("nested deeper than 256 levels", or the parser's message).
    static bool parse(const std::string& text, nlohmann::json& out, std::string& error,
                      bool comments = false);
    // Reads a regular file (see RegularFile) and parses it. On failure `error` says why, without the
    // file's name; `unreadable` tells a file that could not be read from one that is damaged.
    static bool read(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                     bool comments = false, bool* unreadable = nullptr);
};

} // namespace engine
