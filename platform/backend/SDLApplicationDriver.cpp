#include "platform/backend/SDLApplicationDriver.h"

#include "platform/foundation/ApplicationIdentity.h"
#include "platform/foundation/Diagnostics.h"
#include "platform/uikit/UIApplication.h"

#include <cstdio>
#include <filesystem>

bool SDLApplicationDriver::prepare(int, char**) {
    auto created = SDLWindowBackend::create(options_);
    if (!created) {
        reportProblem(created.message());
        return false;
    }
    backend_ = std::move(created).value();
    return true;
}

void SDLApplicationDriver::showWindow(const std::shared_ptr<UIWindow>& window) {
    if (backend_) {
        backend_->host().setWindow(window);
    }
}

int SDLApplicationDriver::run() {
    if (!backend_) {
        return 1;
    }
    backend_->run();
    framesDrawn_ = backend_->framesDrawn();
    wakeUps_ = backend_->wakeUps();
    // The application's views go with the window, before the program's statics do.
    UIApplication::sharedApplication()->tearDown();
    backend_.reset();
    return 0;
}

std::shared_ptr<SDLApplicationDriver>
registerSDLApplicationDriver(SDLWindowBackend::Options options) {
    auto driver = std::make_shared<SDLApplicationDriver>(std::move(options));
    UIApplication::setRunLoopDriver(driver);
    return driver;
}
