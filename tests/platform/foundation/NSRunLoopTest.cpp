/*
 * Tests the main NSRunLoop under a VirtualTime fixture, whose advance moves the clock and runs
 * whatever work falls due. Work from DispatchQueue::main, asyncAfter and NSTimer runs in order of
 * due time, with ties in scheduling order. Timers can be invalidated, repeat, or skip missed
 * firings. Turn-end work runs after a turn's own work, and work posted from other threads calls
 * the wake-up handler. A last test uses the real clock to show that run() sleeps until work
 * arrives from another thread.
 */
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimer.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class NSRunLoopTest : public ::testing::Test {
protected:
    VirtualTime time;
    // main() returns the same loop each time, so every test here works on one shared loop.
    NSRunLoop& loop = NSRunLoop::main();
    std::vector<std::string> log;

    // Returns a closure that appends entry to log when run, so tests compare the order of
    // execution against an expected list.
    auto note(std::string entry) {
        return [this, entry] { log.push_back(entry); };
    }
};

TEST_F(NSRunLoopTest, DueWorkRunsInOrderOfDueTimeThenScheduling) {
    auto timer = NSTimer::scheduledTimerWithTimeInterval(
        1.0, false, [this](NSTimer&) { log.push_back("timer 1.0"); });
    DispatchQueue::main().asyncAfter(DispatchTime::now() + 0.3, note("after 0.3"));
    DispatchQueue::main().asyncAfter(DispatchTime::now() + 1.0, note("after 1.0"));
    DispatchQueue::main().asyncAfter(DispatchTime::now() + 0.3, note("after 0.3 again"));
    DispatchQueue::main().async(note("now"));

    time.advance(0.29);
    // At 0.29 only the immediate work has run; nothing with a delay is due yet.
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));
    time.advance(0.01);
    // Both items due at 0.3 run, in the order they were scheduled.
    EXPECT_EQ(log, (std::vector<std::string>{"now", "after 0.3", "after 0.3 again"}));
    time.advance(5);
    EXPECT_EQ(log, (std::vector<std::string>{"now", "after 0.3", "after 0.3 again", "timer 1.0",
                                             "after 1.0"}));
    EXPECT_FALSE(timer->isValid());
    // With every item run and the one-shot timer invalid, the loop reports no next due time.
    EXPECT_FALSE(loop.nextDueTime());
}

TEST_F(NSRunLoopTest, WorkSeesTheClockAtItsDueTime) {
    std::vector<double> seen;
    // Scheduled out of order, so the expected result shows the blocks sorted by delay.
    for (double delay : {2.5, 0.5, 1.0}) {
        DispatchQueue::main().asyncAfter(DispatchTime::now() + delay,
                                         [&] { seen.push_back(time.clock().uptime()); });
    }
    NSDate start = NSDate::now();
    time.advance(10);
    // Each block sees uptime equal to its own due time, not the 10 seconds the clock ends at, so
    // advance steps the clock through each due time.
    EXPECT_EQ(seen, (std::vector<double>{0.5, 1.0, 2.5}));
    EXPECT_EQ(NSDate::now().timeIntervalSinceDate(start), 10.0);
}

TEST_F(NSRunLoopTest, InvalidatedTimerNeverFiresAndReleasesItsBlock) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> weakToken = token;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(
        1.0, false, [this, token](NSTimer&) { log.push_back("fired"); });
    // From here only the timer's block holds the token.
    token.reset();
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    // invalidate releases the block at once, which frees the token it captured.
    EXPECT_TRUE(weakToken.expired());
    time.advance(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(NSRunLoopTest, TimerInvalidatedByAnEarlierTimerOfTheSameTurnDoesNotFire) {
    std::shared_ptr<NSTimer> second;
    auto first = NSTimer::scheduledTimerWithTimeInterval(1.0, false, [&](NSTimer&) {
        log.push_back("first");
        second->invalidate();
    });
    second = NSTimer::scheduledTimerWithTimeInterval(1.0, false,
                                                     [&](NSTimer&) { log.push_back("second"); });
    // clock().advance moves time without running anything, so both timers fall due together and
    // fire in the single runOnce below.
    time.clock().advance(2); // both due in one turn
    loop.runOnce();
    // first ran and invalidated second, so second does not fire even though it was already due in
    // this turn.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(NSRunLoopTest, RepeatingTimerFiresEveryIntervalUntilInvalidated) {
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0, true, [&](NSTimer& self) {
        if (++fired == 3) {
            self.invalidate();
        }
    });
    time.advance(2.5);
    // By 2.5 the timer has fired at 1.0 and 2.0.
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(timer->isValid());
    time.advance(10);
    // The third firing, at 3.0, invalidates the timer, so there are no further firings up to 12.5.
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(NSRunLoopTest, RepeatingTimerThatFellBehindSkipsMissedFirings) {
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0, true, [&](NSTimer&) { ++fired; });
    time.clock().advance(5.5);
    loop.runOnce();
    // Five intervals were missed, but one turn fires the timer once instead of catching up.
    EXPECT_EQ(fired, 1);
    // The next firing is 6.0, the next interval boundary after the clock's 5.5, rather than a
    // missed time such as 2.0.
    EXPECT_EQ(*loop.nextDueTime(), 6.0);
    // Otherwise this repeating timer would stay scheduled on the shared loop.
    timer->invalidate();
}

TEST_F(NSRunLoopTest, OneShotTimerIsReleasedAfterFiringWhenNobodyHoldsIt) {
    // Only a weak pointer is kept from the returned timer.
    std::weak_ptr<NSTimer> weak =
        NSTimer::scheduledTimerWithTimeInterval(1.0, false, [](NSTimer&) {});
    EXPECT_FALSE(weak.expired()); // the run loop holds it while it is scheduled
    time.advance(1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(NSRunLoopTest, TurnEndWorkRunsAfterTheTurnsWork) {
    // performAtTurnEnd work runs once, while a turn-end observer stays until removed.
    loop.performAtTurnEnd(note("turn end"));
    auto token = loop.addTurnEndObserver(note("observer"));
    DispatchQueue::main().async(note("work"));
    loop.runOnce();
    loop.removeTurnEndObserver(token);
    loop.runOnce();
    // The second runOnce adds nothing: the one-time work already ran and the observer was removed.
    EXPECT_EQ(log, (std::vector<std::string>{"work", "observer", "turn end"}));
}

TEST_F(NSRunLoopTest, WorkFromAnotherThreadWakesTheLoop) {
    int wakeUps = 0;
    loop.setWakeUpHandler([&] { ++wakeUps; });
    // A post from another thread calls the wake-up handler; the delayed post below counts as well,
    // giving two.
    std::thread([] { DispatchQueue::main().async([] {}); }).join();
    std::thread([this] {
        DispatchQueue::main().asyncAfter(DispatchTime{1.0}, note("later"));
    }).join();
    loop.setWakeUpHandler(nullptr);
    EXPECT_EQ(wakeUps, 2);
    // The empty block posted above is still queued and due at once, so the next due time is 0.0.
    EXPECT_EQ(loop.nextDueTime(), 0.0);
    time.advance(2);
    // Advancing runs that empty block and then "later" at 1.0.
    EXPECT_EQ(log, (std::vector<std::string>{"later"}));
}

TEST_F(NSRunLoopTest, RemovingTheWakeUpHandlerWaitsForAWakeUpUnderWay) {
    // Flags are read and written across three threads, so they are atomic.
    std::atomic<bool> entered{false}, release{false}, finished{false}, removed{false};
    loop.setWakeUpHandler([&] {
        entered = true;
        while (!release) {
            std::this_thread::yield();
        }
        finished = true;
    });
    // The poster's post calls the handler on the poster's thread, where it spins until release is
    // set.
    std::thread poster([] { DispatchQueue::main().async([] {}); });
    while (!entered) {
        std::this_thread::yield();
    }
    bool finishedWhenRemoved = false;
    // Tries to clear the handler while the handler is still running on the poster's thread.
    std::thread remover([&] {
        loop.setWakeUpHandler(nullptr); // as a window back end does before closing its window
        finishedWhenRemoved = finished;
        removed = true;
    });
    // Time for a removal that does not wait to get through.
    for (int i = 0; i < 50 && !removed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    release = true;
    poster.join();
    remover.join();
    // The removal returned only after the running handler had finished.
    EXPECT_TRUE(finishedWhenRemoved);
    // Runs the empty block the poster queued, so it does not stay on the shared loop.
    loop.runUntilIdle();
}

TEST_F(NSRunLoopTest, WorkQueuedByWorkRunsInTheNextTurn) {
    DispatchQueue::main().async([this] {
        log.push_back("first");
        DispatchQueue::main().async(note("second"));
    });
    // One turn runs only what was queued before it began; "second" waits for a later turn.
    loop.runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

} // namespace

namespace {

TEST(NSRunLoopSystemClockTest, SleepingLoopWakesForWorkFromAnotherThread) {
    NSRunLoop& loop = NSRunLoop::main();
    // There is no VirtualTime here, so the loop runs on the real clock.
    loop.reset();
    bool ran = false;
    std::thread poster([&] {
        // The delay lets the main thread reach run() and sleep before the work is posted.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        DispatchQueue::main().async([&] {
            ran = true;
            // stop ends run(); without it run() would not return and the test would hang.
            NSRunLoop::main().stop();
        });
    });
    loop.run(); // nothing is scheduled: it sleeps until the work arrives
    poster.join();
    EXPECT_TRUE(ran);
}

} // namespace
