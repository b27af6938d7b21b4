#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program of the launch benchmarks started as its own process, with its stderr read until it
// says "first frame presented" (the application and the bare window both do). What it costs is
// read from /proc: resident memory, CPU time and wake-ups, over all its threads.
class RunningProgram {
public:
    // Starts `program` with the configuration and data folders under `home` and the extra
    // `environment` entries ("NAME=value"). Empty when it could not be started.
    static std::optional<RunningProgram> start(const std::string& program,
                                               const std::filesystem::path& home,
                                               const std::vector<std::string>& environment = {});
    RunningProgram(RunningProgram&& other) noexcept;
    RunningProgram& operator=(RunningProgram&&) = delete;
    ~RunningProgram(); // ends it with SIGKILL: nothing of its is needed afterwards

    // Milliseconds from the start until the first frame was presented; empty when the program
    // ended or said something else first (then `output` holds what it said).
    std::optional<double> waitForFirstFrame();
    const std::string& output() const { return output_; }

    pid_t pid() const { return pid_; }
    bool isRunning() const;
    double residentMiB() const;
    // Times any of its threads went to sleep (voluntary context switches): every wake-up ends
    // in one.
    long long sleeps() const;
    // Seconds of CPU used by all its threads.
    double cpuSeconds() const;

private:
    RunningProgram(pid_t pid, int stderrFd, std::chrono::steady_clock::time_point started)
        : pid_(pid)
        , stderr_(stderrFd)
        , started_(started) {}

    pid_t pid_ = 0;
    int stderr_ = -1;
    std::chrono::steady_clock::time_point started_;
    std::string output_;
};
