#include "platform/foundation/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view temporaryInfix = ".tmp-";
constexpr std::size_t temporarySuffixLength = 6; // mkostemp's XXXXXX

bool isTemporaryOf(const std::string& name, const std::string& target) {
    if (name.size() != target.size() + temporaryInfix.size() + temporarySuffixLength ||
        name.compare(0, target.size(), target) != 0 ||
        name.compare(target.size(), temporaryInfix.size(), temporaryInfix) != 0) {
        return false;
    }
    for (std::size_t i = target.size() + temporaryInfix.size(); i < name.size(); ++i) {
        char c = name[i];
        bool alphanumeric =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) {
            return false;
        }
    }
    return true;
}

Failure failure(int error, std::string_view what, const std::filesystem::path& path) {
    return {std::string(what) + " " + path.string() + ": " + std::strerror(error), error};
}

} // namespace

Result<std::string> FileIO::readFile(const std::filesystem::path& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return failure(errno, "cannot open", path);
    }
    std::string contents;
    char buffer[16384];
    for (;;) {
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            int error = errno;
            close(fd);
            return failure(error, "cannot read", path);
        }
        if (count == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return contents;
}

Result<> FileIO::writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return failure(ec.value(), "cannot create folder", folder);
    }
    std::string temporary = path.string() + std::string(temporaryInfix) + "XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failure(errno, "cannot create a temporary file in", folder);
    }
    // Held until the file has its final name: a starting program clears only unlocked ones.
    flock(fd, LOCK_EX);
    auto abandon = [&](int error, std::string_view what) {
        unlink(temporary.c_str());
        close(fd);
        return failure(error, what, temporary);
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return abandon(errno, "cannot write");
        }
        written += static_cast<std::size_t>(count);
    }
    if (fsync(fd) != 0) {
        return abandon(errno, "cannot flush");
    }
    // Renamed while still open and locked; the data is on disk already, so closing cannot fail
    // in a way that matters.
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        return abandon(errno, "cannot replace " + path.string() + " with");
    }
    close(fd);
    // Make the rename itself durable; a failure here leaves a complete file either way.
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return Result<>::success();
}

int FileIO::removeAbandonedTemporaries(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string target = path.filename().string();
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec) {
        return 0;
    }
    int removed = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!isTemporaryOf(name, target)) {
            continue;
        }
        int fd = open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue; // a symbolic link, or gone already
        }
        struct stat opened {};
        struct stat named {};
        // A live writer holds its file locked; a killed one's lock died with it. The name must
        // still be the file we locked: a writer may have renamed it meanwhile.
        if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(entry.path().c_str(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
        close(fd);
    }
    return removed;
}
