/*
 * Starts a program as a child process and measures it from /proc. start routes the child's stderr
 * into a pipe and runs the program with the current environment, the first-frame report flag, XDG
 * folders under `home` and the caller's extra entries. waitForFirstFrame reads that pipe into
 * output_ until the marker line appears. The other readers sample /proc/<pid> and its per-thread
 * task entries. The destructor kills and reaps the child, and a moved-from object holds pid 0 and
 * fd -1, so it does neither.
 */
#include "launch/RunningProgram.h"

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The value after `field` ("name:") in a /proc status file.
long long statusField(const std::filesystem::path& file, const std::string& field) {
    // Only the first line that begins with `field` counts. stoll skips the padding and stops at
    // the unit, so "VmRSS:   12345 kB" gives 12345. A missing file or field gives 0.
    std::ifstream status(file);
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stoll(line.substr(field.size()));
        }
    }
    return 0;
}

std::vector<std::filesystem::path> threads(pid_t pid) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // The error_code overload gives an empty list instead of throwing once the process and its
    // task folder are gone.
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        found.push_back(entry.path());
    }
    return found;
}

} // namespace

std::optional<RunningProgram> RunningProgram::start(const std::string& program,
                                                    const std::filesystem::path& home,
                                                    const std::vector<std::string>& environment) {
    // fds[0] is the read end the parent keeps; fds[1] becomes the child's stderr.
    int fds[2];
    if (pipe(fds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        variables.emplace_back(*entry);
    }
    variables.push_back("VORED_REPORT_FIRST_FRAME=1");
    variables.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    variables.push_back("XDG_DATA_HOME=" + (home / "data").string());
    variables.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (auto& variable : variables) {
        // These pointers point into the strings in `variables`, which must outlive the spawn.
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};

    // Taken before the spawn, so the first-frame time includes process start-up.
    auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, read returns 0 once the child exits.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    return RunningProgram(pid, fds[0], started);
}

RunningProgram::RunningProgram(RunningProgram&& other) noexcept
    : pid_(other.pid_)
    , stderr_(other.stderr_)
    , started_(other.started_)
    , output_(std::move(other.output_)) {
    // Leaves the moved-from destructor with nothing to close or kill.
    other.pid_ = 0;
    other.stderr_ = -1;
}

RunningProgram::~RunningProgram() {
    if (stderr_ >= 0) {
        close(stderr_);
    }
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Reaping after SIGKILL leaves no zombie behind.
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<double> RunningProgram::waitForFirstFrame() {
    constexpr std::string_view line = "first frame presented";
    char buffer[256];
    // The whole buffer is searched each time, so the marker is found even when it is split across
    // two reads. The time is taken when the marker is read, not when the child wrote it.
    while (output_.find(line) == std::string::npos) {
        ssize_t got = read(stderr_, buffer, sizeof buffer);
        if (got <= 0) {
            return std::nullopt;
        }
        output_.append(buffer, std::size_t(got));
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
        .count();
}

bool RunningProgram::isRunning() const {
    // WNOHANG returns 0 while the child lives. Once the child has exited, this call reaps it, and
    // later calls fail, so the result stays false.
    return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
}

double RunningProgram::residentMiB() const {
    // VmRSS is in kB, so 51200 gives 50 MiB.
    return double(statusField("/proc/" + std::to_string(pid_) + "/status", "VmRSS:")) / 1024;
}

long long RunningProgram::sleeps() const {
    long long total = 0;
    for (const auto& thread : threads(pid_)) {
        // Summed over the threads present now; threads that have already exited are not counted.
        total += statusField(thread / "status", "voluntary_ctxt_switches:");
    }
    return total;
}

double RunningProgram::cpuSeconds() const {
    double total = 0;
    for (const auto& thread : threads(pid_)) {
        // The first field is the nanoseconds the thread ran.
        std::ifstream schedstat(thread / "schedstat");
        double nanoseconds = 0;
        // For example 2500000000 adds 2.5 s; an unreadable file adds nothing.
        if (schedstat >> nanoseconds) {
            total += nanoseconds / 1e9;
        }
    }
    return total;
}
