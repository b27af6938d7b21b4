#include "platform/backend/HeadlessApplicationDriver.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/uikit/UIApplication.h"

bool HeadlessApplicationDriver::prepare(int, char**) {
    return true;
}

void HeadlessApplicationDriver::showWindow(const std::shared_ptr<UIWindow>& window) {
    backend_.host().setWindow(window);
}

int HeadlessApplicationDriver::run() {
    // What the launch left due now runs, as in the first turn of a real loop.
    NSRunLoop::main().runUntilIdle();
    return 0;
}

std::shared_ptr<HeadlessApplicationDriver>
registerHeadlessApplicationDriver(HeadlessBackend& backend) {
    auto driver = std::make_shared<HeadlessApplicationDriver>(backend);
    UIApplication::setRunLoopDriver(driver);
    return driver;
}
