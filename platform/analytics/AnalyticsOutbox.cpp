#include "platform/analytics/AnalyticsOutbox.h"

#include "platform/analytics/AnalyticsReport.h"
#include "platform/foundation/ApplicationIdentity.h"
#include "platform/foundation/Diagnostics.h"
#include "platform/foundation/XdgPaths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Failure failure(int error, std::string_view what, const std::filesystem::path& path) {
    return {std::string(what) + " " + path.string() + ": " + std::strerror(error), error};
}

Result<> writeAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        ssize_t count = write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(errno, "cannot write", path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return Result<>::success();
}

} // namespace

std::filesystem::path AnalyticsOutbox::defaultPath() {
    return XdgPaths::dataHome() / ApplicationIdentity::current().name / "analytics" /
           "outbox.jsonl";
}

AnalyticsOutbox::AnalyticsOutbox(std::filesystem::path path, std::size_t capacity)
    : path_(std::move(path))
    , capacity_(capacity)
    , writer_([this] { run(); }) {
}

AnalyticsOutbox::~AnalyticsOutbox() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    writer_.join();
}

void AnalyticsOutbox::send(const AnalyticsReport& report) {
    std::string line = report.jsonLine();
    {
        std::lock_guard lock(mutex_);
        queued_ += line;
        ++sent_;
        // A stalled disk must not let memory grow without end.
        if (queued_.size() > capacity_) {
            keepNewest(queued_, capacity_ - capacity_ / 4);
        }
    }
    changed_.notify_one();
}

void AnalyticsOutbox::flush() {
    std::unique_lock lock(mutex_);
    std::uint64_t target = sent_;
    written_.wait(lock, [&] { return handled_ >= target; });
}

void AnalyticsOutbox::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A send whose line was trimmed away at once leaves nothing queued, yet a flush waits
        // for it to be handled.
        changed_.wait(lock, [&] { return stopping_ || !queued_.empty() || handled_ < sent_; });
        if (queued_.empty() && handled_ == sent_) {
            return; // stopping, and everything is written
        }
        std::string batch = std::move(retry_);
        batch += queued_;
        queued_.clear();
        std::uint64_t covered = sent_;
        lock.unlock();

        Result<> result = batch.empty() ? Result<>::success() : store(batch);
        if (!result) {
            if (!failureReported_) {
                failureReported_ = true;
                reportProblem("analytics reports are not saved: " + result.message());
            }
            keepNewest(batch, capacity_ - capacity_ / 4);
            retry_ = std::move(batch);
        }

        lock.lock();
        handled_ = covered;
        written_.notify_all();
    }
}

Result<> AnalyticsOutbox::store(std::string& batch) {
    if (Result<> created = createFolder(); !created) {
        return created;
    }
    struct stat info {};
    std::size_t size = 0;
    if (stat(path_.c_str(), &info) == 0) {
        size = static_cast<std::size_t>(info.st_size);
    } else if (errno != ENOENT) {
        return failure(errno, "cannot read", path_);
    }

    bool partialTail = false;
    if (!tailChecked_ && size > 0) {
        int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return failure(errno, "cannot open", path_);
        }
        char last = '\n';
        ssize_t count = pread(fd, &last, 1, static_cast<off_t>(size - 1));
        close(fd);
        partialTail = count == 1 && last != '\n';
    }
    if (partialTail || size + batch.size() > capacity_) {
        Result<> result = rewrite(batch);
        tailChecked_ = tailChecked_ || result.ok();
        return result;
    }

    int fd = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return failure(errno, "cannot open", path_);
    }
    Result<> result = writeAll(fd, batch, path_);
    if (close(fd) != 0 && result.ok()) {
        result = failure(errno, "cannot close", path_);
    }
    tailChecked_ = tailChecked_ || result.ok();
    return result;
}

// The file with the batch added, less its oldest lines, replaces the old one in one step.
Result<> AnalyticsOutbox::rewrite(std::string& batch) {
    Result<std::string> read = FileIO::readFile(path_);
    if (!read && read.code() != ENOENT) {
        return read.failure();
    }
    std::string contents = read ? std::move(read).value() : std::string();
    // A line cut short by a crash is not JSON; drop it rather than glue the batch onto it.
    std::size_t lastNewline = contents.find_last_of('\n');
    contents.erase(lastNewline == std::string::npos ? 0 : lastNewline + 1);
    contents += batch;
    if (contents.size() > capacity_) {
        keepNewest(contents, capacity_ - capacity_ / 4);
    }
    return FileIO::writeFileAtomically(path_, contents);
}

// Drops whole lines from the front until at most `limit` bytes are left.
void AnalyticsOutbox::keepNewest(std::string& lines, std::size_t limit) const {
    if (lines.size() <= limit) {
        return;
    }
    std::size_t start = lines.size() - limit;
    if (lines[start - 1] != '\n') {
        start = lines.find('\n', start);
        start = start == std::string::npos ? lines.size() : start + 1;
    }
    lines.erase(0, start);
}

// Creates the missing folders of the path, readable by the user alone.
Result<> AnalyticsOutbox::createFolder() const {
    std::filesystem::path folder = path_.parent_path();
    if (folder.empty()) {
        return Result<>::success();
    }
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            int error = errno;
            struct stat info {};
            if (stat(partial.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
                return failure(error, "cannot create folder", partial);
            }
        }
    }
    return Result<>::success();
}
