// An idle window must not wake up while nothing is due. These benchmarks count the frame loop's
// wake-ups (and, for the real window, the CPU time used) while a window shows a still screen.

#include "platform/backend/EventLoop.h"
#include "platform/backend/EventSource.h"
#include "platform/backend/FrameScheduler.h"
#include "platform/backend/SDLWindowBackend.h"
#include "platform/backend/WindowHost.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/VirtualClock.h"
#include "platform/uikit/UILabel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <sys/resource.h>
#include <thread>

namespace {

std::shared_ptr<UIView> stillScreen(CGSize size) {
    auto root = std::make_shared<UIView>(CGRect{CGPointZero, size});
    for (int i = 0; i < 20; ++i) {
        auto label = std::make_shared<UILabel>(CGRectMake(16, 20 + i * 40, size.width - 32, 30));
        label->setText("Знак " + std::to_string(i + 1) + ": Уступите дорогу");
        root->addSubview(label);
    }
    return root;
}

// Sleeps on the virtual clock: a wait with a deadline jumps to it, one without ends the minute.
class VirtualMinute final : public EventSource {
public:
    VirtualMinute(VirtualClock& clock, EventLoop*& loop)
        : clock_(clock)
        , loop_(loop) {}
    void dispatchEvents() override {}
    void waitForEvents(std::optional<double> timeout) override {
        double left = 60 - clock_.uptime();
        if (!timeout || *timeout >= left) {
            clock_.advance(std::max(0.0, left));
            loop_->stop();
            return;
        }
        clock_.advance(*timeout);
    }
    void wakeUp() override {}

private:
    VirtualClock& clock_;
    EventLoop*& loop_;
};

// One minute of a still window on the virtual clock, optionally with a clock-like timer that
// fires every second. Reports the loop's wake-ups and the frames it drew.
void BM_IdleWindowVirtualMinute(benchmark::State& state) {
    const bool ticking = state.range(0) != 0;
    double wakeUps = 0, frames = 0;
    for (auto _ : state) {
        auto clock = std::make_shared<VirtualClock>();
        NSRunLoop::main().reset();
        Clock::setShared(clock);
        {
            WindowHost host;
            host.setRootView(stillScreen(host.size()));
            FrameScheduler scheduler;
            host.setDisplayChangedHandler([&] { scheduler.setNeedsFrame(); });
            EventLoop* loopPointer = nullptr;
            VirtualMinute source(*clock, loopPointer);
            int drawn = 0;
            EventLoop loop(source, scheduler, NSRunLoop::main(),
                           {[&] { return host.isAnimating(); },
                            [&] {
                                host.layoutIfNeeded();
                                ++drawn;
                            }});
            loopPointer = &loop;
            std::shared_ptr<NSTimer> timer;
            if (ticking) {
                timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [](NSTimer&) {});
            }
            loop.run();
            // The first pass draws the screen; only later wakes count as idle ones.
            wakeUps = double(loop.wakeUps() - 1);
            frames = drawn;
            if (timer) {
                timer->invalidate();
            }
        }
        NSRunLoop::main().reset();
        Clock::setShared(nullptr);
    }
    state.counters["wakeUpsPerMinute"] = wakeUps;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_IdleWindowVirtualMinute)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("ticking")
    ->Unit(benchmark::kMillisecond);

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A real SDL window (the X server in DISPLAY, else SDL's dummy driver) left alone for one second
// after its first frame. Reports wake-ups and the CPU time the process used meanwhile.
void BM_IdleSDLWindowOneSecond(benchmark::State& state) {
    const bool dummy = !std::getenv("DISPLAY") || !*std::getenv("DISPLAY");
    if (dummy) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    double wakeUps = 0, cpu = 0;
    for (auto _ : state) {
        auto created = SDLWindowBackend::create({});
        if (!created) {
            state.SkipWithError(created.message().c_str());
            return;
        }
        auto backend = std::move(created).value();
        backend->host().setRootView(stillScreen(backend->host().size()));
        // Measured from the pass after the first frame (work queued in a pass runs in the
        // next one) until the stop request.
        std::uint64_t wakeUpsBefore = 0;
        double cpuBefore = 0;
        DispatchQueue::main().async([&] {
            DispatchQueue::main().async([&] {
                wakeUpsBefore = backend->wakeUps();
                cpuBefore = cpuSeconds();
            });
        });
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            DispatchQueue::main().async([&] { backend->stop(); });
        });
        backend->run();
        stopper.join();
        cpu = cpuSeconds() - cpuBefore;
        // The stop request itself wakes the loop once.
        wakeUps = double(backend->wakeUps() - wakeUpsBefore) - 1;
    }
    state.SetLabel(dummy ? "SDL dummy driver" : "X11");
    state.counters["idleWakeUps"] = wakeUps;
    state.counters["idleCpuMs"] = cpu * 1000;
}
BENCHMARK(BM_IdleSDLWindowOneSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
