/*
 * Reads whole files under a byte limit, measures JSON nesting without a parser, and writes files
 * with mode 0600. Both file functions work on raw descriptors, return false with the reason in
 * why, and close the descriptor on every way out. The reader checks type and size on the open
 * descriptor, not on the path, so the file that was checked is the one that is read.
 */
#include "engine/core/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace wh {

namespace {

std::string errnoText(int e) {
    if (e == ENAMETOOLONG) return "the name is too long for this system";
    return std::generic_category().message(e);
}

}  // namespace

bool readOutsideFile(const std::filesystem::path& file, std::size_t mostBytes, std::string& text, std::string& why) {
    // Non-blocking, so that a named pipe given as a file does not hang the open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = file.string() + ": " + errnoText(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why =
            S_ISDIR(st.st_mode) ? file.string() + " is a folder; give a file" : file.string() + " is not a plain file";
        ::close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > mostBytes) {
        why = file.string() + " is larger than " + std::to_string(mostBytes / 1'000'000) +
              " MB, more than any file of this kind can be";
        ::close(fd);
        return false;
    }
    // Earlier refusals leave the caller's text as it was; from here on a failure can leave part of
    // the file in it.
    text.clear();
    // The size has passed the limit by now, so a huge file cannot force a huge allocation.
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = file.string() + ": " + errnoText(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // A file that grows while we read is held to the same limit.
        if (text.size() + static_cast<std::size_t>(n) > mostBytes) {
            why = file.string() + " grew past " + std::to_string(mostBytes / 1'000'000) + " MB while it was read";
            ::close(fd);
            return false;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Keeps a running depth and stops at the first bracket past the limit: with most = 1, {"a":[1]} is
// refused at its '['.
bool jsonNestingWithin(std::string_view text, int most) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > most) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool writeOwnerOnlyFile(const std::filesystem::path& file, std::string_view text, std::string& why) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = errnoText(errno);
        return false;
    }
    // An existing file keeps its mode through O_TRUNC; ours is for the player
    // only. Not a device such as /dev/null, which is no file of ours.
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
    bool ok = true;
    // write may take fewer bytes than offered: if 4 of 10 go out, the next round offers the 6 from
    // offset 4.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    if (!ok) why = errnoText(errno);
    // Some write errors only show at close; an earlier reason is kept.
    if (::close(fd) != 0 && ok) {
        why = errnoText(errno);
        ok = false;
    }
    return ok;
}

}  // namespace wh
