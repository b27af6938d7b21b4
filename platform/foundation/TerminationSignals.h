#pragma once

#include <cstdint>
#include <functional>

// Saves state when the process is asked to end by SIGINT or SIGTERM.
//
// The signal handler itself only writes the signal number to a pipe (async-signal-safe). A
// watcher thread reads it, runs every flush handler in order of registration, then ends the
// process with the same signal under its default action, so the exit status tells what
// happened. The main thread need not be responsive for the save to happen. A second signal
// during the flush ends the process at once.
//
// Signals that were ignored when the handlers are installed (a job started with nohup) stay
// ignored.
class TerminationSignals {
public:
    // Installs the handlers on first use (again in a forked child).
    static std::uint64_t addFlushHandler(std::function<void()> handler);
    static void removeFlushHandler(std::uint64_t token);
};
