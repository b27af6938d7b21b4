#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class NSTimer;

// The main thread's run loop. It owns the scheduled timers, the main queue's work and the
// end-of-turn observers, and asks Clock::shared() for the time.
//
// One turn runs, in order: the main-queue work queued before the turn began; the timers and
// delayed work due by now, in order of due time (ties in order of scheduling); then the
// end-of-turn observers, followed by the one-shot end-of-turn work (saving, layout, drawing).
//
// Everything but perform(), stop() and setWakeUpHandler() belongs to the main thread.
class NSRunLoop {
public:
    static NSRunLoop& main();

    NSRunLoop();
    ~NSRunLoop();
    NSRunLoop(const NSRunLoop&) = delete;
    NSRunLoop& operator=(const NSRunLoop&) = delete;

    // Runs one turn without waiting. Returns whether any work or timer ran.
    bool runOnce();
    // Runs turns, waiting for due work in between, until the clock reaches `uptimeDeadline`.
    // Under a virtual clock the waits jump the clock, so this plays out the time exactly.
    void runUntil(double uptimeDeadline);
    void runFor(double seconds);
    // Runs turns while work is due now; never waits for a later timer.
    void runUntilIdle();
    // Runs until stop(); sleeps while nothing is due.
    void run();
    void stop();

    // The earliest uptime at which work is due (now, when work is queued); empty when nothing
    // is scheduled. A window back end sleeps until then.
    std::optional<double> nextDueTime() const;

    // Main-queue work; safe from any thread.
    void perform(std::function<void()> work);
    // Called (on the posting thread) whenever work is queued from perform(), so a back end that
    // sleeps in its own event wait can wake up. Replacing it waits for calls of the old handler
    // that are under way: once it returns, the old one is neither running nor called again.
    void setWakeUpHandler(std::function<void()> handler);
    // Readable from perform() or stop() until the next turn begins: a back end that sleeps in
    // poll() watches it and needs no wake-up handler.
    int wakeUpDescriptor() const { return wakeRead_; }

    std::uint64_t addTurnEndObserver(std::function<void()> observer);
    void removeTurnEndObserver(std::uint64_t token);
    // Runs `work` once at the end of the current turn (or of the next one, outside a turn).
    void performAtTurnEnd(std::function<void()> work);

    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Drops every timer and queued work; for tests that change the clock.
    void reset();

private:
    friend class NSTimer;
    friend class DispatchQueue;

    void addTimer(const std::shared_ptr<NSTimer>& timer, double due);
    void removeTimer(NSTimer& timer);
    void drainWakePipe();

    using TimerKey = std::pair<double, std::uint64_t>;
    std::map<TimerKey, std::shared_ptr<NSTimer>> timers_;
    std::uint64_t nextSequence_ = 1;

    std::vector<std::pair<std::uint64_t, std::function<void()>>> turnEndObservers_;
    std::uint64_t nextObserverToken_ = 1;
    std::vector<std::function<void()>> turnEndWork_;

    mutable std::mutex queueMutex_;
    std::deque<std::function<void()>> queue_;
    std::mutex wakeUpHandlerMutex_; // held while the handler runs
    std::function<void()> wakeUpHandler_;

    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> wakePending_{false}; // a byte may sit in the pipe
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread::id mainThread_;
};
