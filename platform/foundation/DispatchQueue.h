#pragma once

#include "platform/foundation/DispatchTime.h"

#include <functional>

// The main queue: work that runs on the main thread, in a later turn of the main run loop.
class DispatchQueue {
public:
    static DispatchQueue& main();

    // Safe from any thread; wakes the run loop.
    void async(std::function<void()> work);
    // Runs `work` once `deadline` has come, in order of deadline, ties in order of scheduling.
    // Safe from any thread.
    void asyncAfter(DispatchTime deadline, std::function<void()> work);

private:
    DispatchQueue() = default;
};
