#include "platform/backend/EventLoop.h"
#include "platform/backend/EventSource.h"
#include "platform/backend/FrameScheduler.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

// An event source on the virtual clock: a wait moves the clock on by its timeout, and a wait
// without one means the program would sleep until the user does something, which ends the run.
class ScriptedEventSource final : public EventSource {
public:
    explicit ScriptedEventSource(VirtualClock& clock)
        : clock_(clock) {}

    void dispatchEvents() override {}
    void waitForEvents(std::optional<double> timeout) override {
        timeouts.push_back(timeout);
        if (!timeout) {
            sleptUntilEvent = true;
            loop->stop();
            return;
        }
        clock_.advance(*timeout);
    }
    void wakeUp() override { ++wakeUpCalls; }

    EventLoop* loop = nullptr;
    std::vector<std::optional<double>> timeouts;
    bool sleptUntilEvent = false;
    int wakeUpCalls = 0;

private:
    VirtualClock& clock_;
};

class EventLoopTest : public ::testing::Test {
protected:
    EventLoopTest()
        : source(time.clock())
        , loop(source, scheduler, NSRunLoop::main(),
               {[this] { return animatingUntil > time.clock().uptime(); },
                [this] { frameTimes.push_back(time.clock().uptime()); }}) {
        source.loop = &loop;
    }

    // Runs until the loop would sleep with nothing due, or gives up after `maxWakeUps`.
    void runUntilIdle(std::uint64_t maxWakeUps = 10000) {
        while (!loop.isStopped() && loop.wakeUps() < maxWakeUps) {
            loop.runIteration();
        }
    }

    VirtualTime time;
    FrameScheduler scheduler;
    ScriptedEventSource source;
    EventLoop loop;
    double animatingUntil = -1;
    std::vector<double> frameTimes;
};

TEST_F(EventLoopTest, IdleWindowDrawsOnceAndSleepsUntilAnEvent) {
    runUntilIdle();
    EXPECT_TRUE(source.sleptUntilEvent);
    EXPECT_EQ(frameTimes.size(), 1u);
    ASSERT_EQ(source.timeouts.size(), 1u);
    EXPECT_FALSE(source.timeouts[0].has_value());
}

TEST_F(EventLoopTest, WakesExactlyWhenTheNextTimerIsDue) {
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(5, false, [&](NSTimer&) { ++fired; });
    runUntilIdle();
    EXPECT_EQ(fired, 1);
    // One sleep of the whole interval, then one without a deadline: no wake-up in between.
    ASSERT_EQ(source.timeouts.size(), 2u);
    EXPECT_DOUBLE_EQ(source.timeouts[0].value_or(-1), 5.0);
    EXPECT_FALSE(source.timeouts[1].has_value());
    EXPECT_EQ(loop.wakeUps(), 2u);
}

TEST_F(EventLoopTest, AnimationDrawsAtTheFrameRateThenStops) {
    animatingUntil = 0.5;
    runUntilIdle();
    EXPECT_TRUE(source.sleptUntilEvent);
    // About one frame per interval for half a second, and none after it.
    double frames = 0.5 / scheduler.frameInterval();
    EXPECT_NEAR(double(frameTimes.size()), frames, 2);
    EXPECT_LE(frameTimes.back(), 0.5 + scheduler.frameInterval());
    for (std::size_t i = 1; i < frameTimes.size(); ++i) {
        EXPECT_GE(frameTimes[i] - frameTimes[i - 1], scheduler.frameInterval() - 1e-9);
    }
}

TEST_F(EventLoopTest, HiddenWindowNeitherDrawsNorWakesForFrames) {
    scheduler.setVisible(false);
    animatingUntil = 10;
    scheduler.setNeedsFrame();
    runUntilIdle();
    EXPECT_TRUE(frameTimes.empty());
    EXPECT_EQ(loop.wakeUps(), 1u);

    // Shown again: what changed meanwhile is drawn at once.
    scheduler.setVisible(true);
    loop.runIteration();
    EXPECT_EQ(frameTimes.size(), 1u);
}

TEST_F(EventLoopTest, WorkFromAnotherThreadWakesTheWait) {
    runUntilIdle();
    bool ran = false;
    std::thread([&] { DispatchQueue::main().async([&] { ran = true; }); }).join();
    EXPECT_EQ(source.wakeUpCalls, 1);
    loop.runIteration();
    EXPECT_TRUE(ran);
}

struct WaitCase {
    const char* name;
    bool needsFrame;
    bool visible;
    bool animating;
    std::optional<double> nextDue;
    std::optional<double> expected; // seconds from now = 10, the last frame drawn at 9.99
};

class FrameSchedulerWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(FrameSchedulerWaitTest, WaitsUntilTheEarliestDeadline) {
    const WaitCase& c = GetParam();
    FrameScheduler scheduler(0.02);
    scheduler.frameDrawn(9.99);
    scheduler.setVisible(c.visible);
    if (c.needsFrame) {
        scheduler.setNeedsFrame();
    }
    auto timeout = scheduler.waitTimeout(10, c.nextDue, c.animating);
    ASSERT_EQ(timeout.has_value(), c.expected.has_value());
    if (c.expected) {
        EXPECT_NEAR(*timeout, *c.expected, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameSchedulerWaitTest,
    ::testing::Values(WaitCase{"idle", false, true, false, std::nullopt, std::nullopt},
                      WaitCase{"timerLater", false, true, false, 12.5, 2.5},
                      WaitCase{"timerOverdue", false, true, false, 9, 0},
                      WaitCase{"changed", true, true, false, 12.5, 0},
                      WaitCase{"changedHidden", true, false, false, std::nullopt, std::nullopt},
                      WaitCase{"animating", false, true, true, 12.5, 0.01},
                      WaitCase{"animatingTimerFirst", false, true, true, 10.005, 0.005},
                      WaitCase{"animatingHidden", false, false, true, 12.5, 2.5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
