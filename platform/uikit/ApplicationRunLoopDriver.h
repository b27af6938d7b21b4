#pragma once

#include <memory>

class UIWindow;

// What a window back end offers the application: uikit cannot include the back ends, so a back
// end implements this and registers itself with UIApplication::setRunLoopDriver before the
// program calls UIApplicationMain.
class ApplicationRunLoopDriver {
public:
    virtual ~ApplicationRunLoopDriver() = default;

    // Before the delegate launches: open the display. On failure the driver says why on stderr
    // and returns false; the program then ends with status 1.
    virtual bool prepare(int argc, char** argv) = 0;
    // A window became key and visible: show it (as the root of the back end's window).
    virtual void showWindow(const std::shared_ptr<UIWindow>& window) = 0;
    // Runs the event loop until the program ends; returns the exit status.
    virtual int run() = 0;
};
