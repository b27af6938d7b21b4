#pragma once

#include "platform/uikit/ApplicationRunLoopDriver.h"

#include <memory>

class HeadlessBackend;

// Runs UIApplicationMain in a window without a screen, for tests: the key window goes into the
// backend, and run() returns at once, leaving time and input to the caller (the test driver).
class HeadlessApplicationDriver final : public ApplicationRunLoopDriver {
public:
    explicit HeadlessApplicationDriver(HeadlessBackend& backend)
        : backend_(backend) {}

    bool prepare(int argc, char** argv) override;
    void showWindow(const std::shared_ptr<UIWindow>& window) override;
    int run() override;

private:
    HeadlessBackend& backend_;
};

// Registers a headless driver over `backend` with UIApplication; returns it.
std::shared_ptr<HeadlessApplicationDriver>
registerHeadlessApplicationDriver(HeadlessBackend& backend);
