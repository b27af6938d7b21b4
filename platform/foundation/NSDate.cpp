#include "platform/foundation/NSDate.h"

#include "platform/foundation/Clock.h"

NSDate NSDate::now() {
    return Clock::shared().date();
}

double NSDate::timeIntervalSinceNow() const {
    return timeIntervalSinceDate(now());
}
