#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and appends that touch regular files only: a named pipe, a device or a folder in
// the file's place is refused at once, never waited on. On failure `error` says why, without naming
// the file (the caller names it in its own words).
class RegularFile {
public:
    static bool read(const std::filesystem::path& file, std::string& text, std::string& error);
    // Appends `text`, creating the file when it is missing.
    static bool append(const std::filesystem::path& file, std::string_view text, std::string& error);
    // Replaces the file's contents with `bytes`, creating it when it is missing; a write that fails (a
    // full disk) is reported.
    static bool write(const std::filesystem::path& file, std::string_view bytes, std::string& error);
    // "" when nothing or a regular file is at `file`, else what is there ("a named pipe", ...).
    static std::string notRegular(const std::filesystem::path& file);
};

} // namespace engine
