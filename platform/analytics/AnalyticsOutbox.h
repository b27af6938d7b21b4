#pragma once

#include "platform/analytics/ReportSink.h"
#include "platform/foundation/FileIO.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

// The local record of reports that a sender would later deliver: one JSON object per line,
// appended to a file on a writer thread of its own, so the caller never waits for the disk.
//
// The file holds at most `capacity` bytes: when an append would pass it, the file is rewritten
// (atomically) without its oldest whole lines, down to three quarters of the capacity, so that
// rewrites stay rare. A partial last line left by a crash is dropped at the first write. A
// failed write is reported once on stderr; its lines are tried again with the next batch.
class AnalyticsOutbox final : public ReportSink {
public:
    static constexpr std::size_t defaultCapacity = 1024 * 1024;

    // $XDG_DATA_HOME/<application name>/analytics/outbox.jsonl
    static std::filesystem::path defaultPath();

    explicit AnalyticsOutbox(std::filesystem::path path, std::size_t capacity = defaultCapacity);
    ~AnalyticsOutbox() override; // writes what is queued, then stops the writer
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    void send(const AnalyticsReport& report) override;
    void flush() override;

    const std::filesystem::path& path() const { return path_; }

private:
    void run();
    Result<> store(std::string& batch); // writer thread only
    Result<> createFolder() const;
    Result<> rewrite(std::string& batch);
    void keepNewest(std::string& lines, std::size_t limit) const;

    const std::filesystem::path path_;
    const std::size_t capacity_;

    std::mutex mutex_;
    std::condition_variable changed_; // work for the writer, or a stop
    std::condition_variable written_; // a batch is done
    std::string queued_;              // complete lines not yet taken by the writer
    std::uint64_t sent_ = 0;          // batches are counted by the number of sends they cover
    std::uint64_t handled_ = 0;
    bool stopping_ = false;

    // Writer thread only.
    std::string retry_; // lines of a failed write
    bool tailChecked_ = false;
    bool failureReported_ = false;

    std::thread writer_; // last: started once everything above exists
};
