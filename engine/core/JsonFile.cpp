#include "engine/core/JsonFile.h"

#include "engine/core/RegularFile.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// How deep the objects and lists of `text` nest, up to `most` + 1, skipping strings (and comments when
// they are allowed). Text that is not JSON may be miscounted: the parser then refuses it anyway.
int nesting(const std::string& text, bool comments, int most) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '{' || c == '[') {
            if (++depth > most) return depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return depth;
}

} // namespace

bool JsonFile::parse(const std::string& text, nlohmann::json& out, std::string& error, bool comments) {
    using nlohmann::json;
    // The parser itself keeps no recursion, but what walks the document later may: a file nested too
    // deep is refused before it is parsed. (Counted here rather than by a parser callback, which
    // makes parsing quadratic in the length of a list.)
    if (nesting(text, comments, kMaxDepth) > kMaxDepth) {
        error = "objects and lists nested deeper than " + std::to_string(kMaxDepth) + " levels";
        out = nullptr;
        return false;
    }
    try {
        out = json::parse(text, nullptr, true, comments);
        return true;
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
