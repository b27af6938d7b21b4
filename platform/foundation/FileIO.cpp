#include "platform/foundation/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    std::string temporary = path.string() + ".tmp-XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failure(errno, "cannot create a temporary file in", folder);
    }
    auto abandon = [&](int error, std::string_view what) {
        close(fd);
        unlink(temporary.c_str());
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
    if (close(fd) != 0) {
        int error = errno;
        unlink(temporary.c_str());
        return failure(error, "cannot close", temporary);
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        unlink(temporary.c_str());
        return failure(error, "cannot replace", path);
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return Result<>::success();
}
