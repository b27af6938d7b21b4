#include "platform/foundation/BackgroundFileWriter.h"

BackgroundFileWriter::BackgroundFileWriter(std::filesystem::path path, Completion completion)
    : path_(std::move(path))
    , completion_(std::move(completion)) {
}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundFileWriter::submit(Producer produce, std::uint64_t version) {
    {
        std::lock_guard lock(mutex_);
        pending_ = Job{std::move(produce), version};
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); }); // started on first use: loading stays cheap
        }
    }
    changed_.notify_all();
}

Result<> BackgroundFileWriter::writeNow(std::string_view bytes, std::uint64_t version) {
    {
        std::lock_guard lock(mutex_);
        if (pending_ && pending_->version <= version) {
            pending_.reset();
        }
    }
    changed_.notify_all();
    return write(bytes, version);
}

void BackgroundFileWriter::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ && !busy_; });
}

Result<> BackgroundFileWriter::write(std::string_view bytes, std::uint64_t version) {
    std::lock_guard lock(fileMutex_);
    if (version < writtenVersion_) {
        return Result<>::success(); // a newer version is on disk already
    }
    Result<> result = FileIO::writeFileAtomically(path_, bytes);
    if (result) {
        writtenVersion_ = version;
    }
    if (completion_) {
        completion_(result, version);
    }
    return result;
}

void BackgroundFileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) {
            return; // stopping, nothing left
        }
        Job job = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        // The completion hears the outcome; nobody else is waiting for it.
        static_cast<void>(write(job.produce(), job.version));
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}
