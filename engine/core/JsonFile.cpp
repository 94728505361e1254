#include "engine/core/JsonFile.h"

#include "engine/core/RegularFile.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
struct TooDeep {};
} // namespace

bool JsonFile::parse(const std::string& text, nlohmann::json& out, std::string& error, bool comments) {
    using nlohmann::json;
    // The parser itself keeps no recursion; the callback stops it at the first object or list that
    // would open one level too deep.
    const json::parser_callback_t limit = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        out = json::parse(text, limit, true, comments);
        return true;
    } catch (const TooDeep&) {
        error = "objects and lists nested deeper than " + std::to_string(kMaxDepth) + " levels";
    } catch (const json::exception& e) {
        error = e.what();
    }
    out = nullptr;
    return false;
}

bool JsonFile::read(const std::filesystem::path& file, nlohmann::json& out, std::string& error, bool comments,
                    bool* unreadable) {
    std::string text;
    const bool readable = RegularFile::read(file, text, error);
    if (unreadable) *unreadable = !readable;
    return readable && parse(text, out, error, comments);
}

} // namespace engine
