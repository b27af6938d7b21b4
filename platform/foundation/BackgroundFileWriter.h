#pragma once

#include "platform/foundation/FileIO.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Writes successive versions of one file on a thread of its own, so that the caller never waits
// for the disk nor for encoding: a version is submitted as a function that produces its bytes,
// run on the writer's thread. Versions are numbered by the caller (increasing); a version that has
// not started yet is replaced by a newer one, and an older version never overwrites a newer one.
// Every write is atomic (FileIO::writeFileAtomically).
class BackgroundFileWriter {
public:
    // Called after each write, on the thread that wrote.
    using Completion = std::function<void(const Result<>& result, std::uint64_t version)>;
    // Must only read data that the caller no longer changes (an immutable snapshot).
    using Producer = std::function<std::string()>;

    BackgroundFileWriter(std::filesystem::path path, Completion completion);
    ~BackgroundFileWriter(); // finishes the pending write first
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    void submit(Producer produce, std::uint64_t version);
    // Writes on the calling thread and returns when done; drops any pending older version.
    Result<> writeNow(std::string_view bytes, std::uint64_t version);
    // Waits until no write is pending or running.
    void waitUntilIdle();

private:
    struct Job {
        Producer produce;
        std::uint64_t version;
    };

    void run();
    Result<> write(std::string_view bytes, std::uint64_t version);

    std::filesystem::path path_;
    Completion completion_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool stopping_ = false;

    std::mutex fileMutex_; // held while a write runs
    std::uint64_t writtenVersion_ = 0;
    std::thread thread_; // started by the first submit
};
