#pragma once

#include "platform/backend/SDLWindowBackend.h"
#include "platform/uikit/ApplicationRunLoopDriver.h"

#include <cstdint>
#include <memory>
#include <string>

// Runs UIApplicationMain in the SDL window: prepare() opens it (a missing display is one line on
// stderr, prefixed with the program's name), the key window is shown in it, and run() runs the
// event loop until the window is closed, then closes the window.
class SDLApplicationDriver final : public ApplicationRunLoopDriver {
public:
    explicit SDLApplicationDriver(SDLWindowBackend::Options options = {})
        : options_(std::move(options)) {}

    bool prepare(int argc, char** argv) override;
    void showWindow(const std::shared_ptr<UIWindow>& window) override;
    int run() override;

    // While the loop runs; null before prepare() and after run().
    SDLWindowBackend* backend() const { return backend_.get(); }
    // What the finished loop did, for measuring an idle program.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    std::uint64_t wakeUps() const { return wakeUps_; }

private:
    SDLWindowBackend::Options options_;
    std::unique_ptr<SDLWindowBackend> backend_;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t wakeUps_ = 0;
};

// The one call a program's main makes before UIApplicationMain (the back ends are static
// libraries: nothing registers itself). Returns the registered driver.
std::shared_ptr<SDLApplicationDriver>
registerSDLApplicationDriver(SDLWindowBackend::Options options = {});
