#include "platform/foundation/BackgroundQueue.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NSRunLoop.h"

BackgroundQueue& BackgroundQueue::shared() {
    // Made after the main run loop and queue, so that it is joined before they go: its jobs post
    // to them.
    NSRunLoop::main();
    DispatchQueue::main();
    static BackgroundQueue queue;
    return queue;
}

BackgroundQueue::~BackgroundQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundQueue::async(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
    }
    changed_.notify_all();
}

void BackgroundQueue::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BackgroundQueue::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            return; // stopping, nothing left
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        job = nullptr; // its captures go on this thread, before the queue looks idle
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}
