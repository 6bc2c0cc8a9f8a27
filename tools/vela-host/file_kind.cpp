/*
 * Makes one stat call per path and answers with an empty string or the path and a reason.
 */
#include "file_kind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tryit {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

}  // namespace

std::string NotARegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link is judged by its target and a dangling one gives
    // ENOENT.
    if (stat(path.c_str(), &info) != 0) {
        return path + ": " + (errno == ENOENT ? "no such file" : std::strerror(errno));
    }
    if (S_ISREG(info.st_mode)) return "";
    return path + ": " + KindOf(info.st_mode);
}

}  // namespace tryit
