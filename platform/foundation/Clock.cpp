#include "platform/foundation/Clock.h"

#include "platform/foundation/SystemClock.h"

#include <utility>

namespace {

std::shared_ptr<Clock>& sharedClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace

Clock& Clock::shared() {
    return *sharedClock();
}

void Clock::setShared(std::shared_ptr<Clock> clock) {
    sharedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}
