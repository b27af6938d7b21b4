#pragma once

#include <optional>

// Where a window's events come from: SDL for the real window, a script in tests.
class EventSource {
public:
    virtual ~EventSource() = default;

    // Handles every event that has arrived, without waiting.
    virtual void dispatchEvents() = 0;
    // Sleeps until an event arrives or `timeout` seconds have passed (empty: no limit).
    virtual void waitForEvents(std::optional<double> timeout) = 0;
    // Makes a sleeping waitForEvents() return. Safe from any thread.
    virtual void wakeUp() = 0;
};
