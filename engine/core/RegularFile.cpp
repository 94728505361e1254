#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// Opens without blocking (a pipe with no writer or reader would block an ordinary open) and keeps the
// descriptor only if it is a regular file.
int openRegular(const std::filesystem::path& file, int flags, std::string& error) {
    const int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        // Opening a pipe for writing without blocking fails with ENXIO when it has no reader.
        error = errno == ENXIO ? "is a named pipe" : std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "is " + kindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes all of `text` and closes the descriptor, however it ends.
bool writeAll(int fd, std::string_view text, std::string& error) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n >= 0) {
            text.remove_prefix(static_cast<size_t>(n));
        } else if (errno != EINTR) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

bool RegularFile::read(const std::filesystem::path& file, std::string& text, std::string& error) {
    // Text from an earlier call never survives, though a read that fails midway leaves the part
    // already read.
    text.clear();
    const int fd = openRegular(file, O_RDONLY, error);
    if (fd < 0) return false;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool RegularFile::append(const std::filesystem::path& file, std::string_view text, std::string& error) {
    const int fd = openRegular(file, O_WRONLY | O_APPEND | O_CREAT, error);
    return fd >= 0 && writeAll(fd, text, error);
}

bool RegularFile::write(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    // Emptied only once it is known to be a regular file.
    const int fd = openRegular(file, O_WRONLY | O_CREAT, error);
    if (fd < 0) return false;
    if (::ftruncate(fd, 0) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    return writeAll(fd, bytes, error);
}

std::string RegularFile::notRegular(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return kindOf(st.st_mode);
}

} // namespace engine
