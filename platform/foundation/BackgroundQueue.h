#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One worker thread that runs jobs in order, for reading and decoding that must not hold up the
// main thread. A job hands its result back with DispatchQueue::main().async. The thread starts
// with the first job, so that a queue nobody uses costs nothing at launch.
class BackgroundQueue {
public:
    // The process's queue for loading that nothing waits for: one thread for all of it keeps
    // launch light.
    static BackgroundQueue& shared();

    BackgroundQueue() = default;
    ~BackgroundQueue(); // runs the jobs already queued, then joins
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void async(std::function<void()> job);
    // Blocks until no job is queued or running (tests, and the benchmark's exit).
    void waitUntilIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
