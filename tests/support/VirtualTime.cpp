#include "support/VirtualTime.h"

#include "platform/foundation/NSRunLoop.h"

VirtualTime::VirtualTime()
    : clock_(std::make_shared<VirtualClock>()) {
    NSRunLoop::main().reset();
    Clock::setShared(clock_);
}

VirtualTime::~VirtualTime() {
    NSRunLoop::main().reset();
    Clock::setShared(nullptr);
}

void VirtualTime::advance(double seconds) {
    NSRunLoop::main().runFor(seconds);
}
