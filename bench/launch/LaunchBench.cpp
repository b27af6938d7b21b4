// Launch of the application as a whole process, beside the bare window (BareWindow.cpp) and the
// platform's demo window in the same run: the time from starting the process until it has presented
// its first frame, and the resident memory a second after that, once its background loading has
// settled. Needs an X server (run under xvfb-run -a); the figures are printed as ratios to the bare
// program.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Launch {
    double firstFrameMs = 0;
    double residentMiB = 0;
};

double residentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtod(line.c_str() + 6, nullptr) / 1024;
        }
    }
    return 0;
}

// Starts `program` with its stderr on a pipe, waits for the first-frame line, measures, ends it.
std::optional<Launch> launch(const std::string& program, const std::filesystem::path& home) {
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
    variables.push_back("VORED_SCALE=1");
    variables.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    variables.push_back("XDG_DATA_HOME=" + (home / "data").string());
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};

    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[256];
    std::optional<Launch> result;
    while (output.find("first frame presented") == std::string::npos) {
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        output.append(buffer, std::size_t(got));
    }
    if (output.find("first frame presented") != std::string::npos) {
        Launch measured;
        measured.firstFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        measured.residentMiB = residentMiB(pid);
        result = measured;
    } else {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), output.c_str());
    }
    close(fds[0]);
    kill(pid, SIGKILL); // nothing of theirs is needed afterwards
    waitpid(pid, nullptr, 0);
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X server: run under xvfb-run -a");
        return;
    }
    std::vector<double> bareMs, appMs, demoMs, bareMiB, appMiB, demoMiB;
    for (auto _ : state) {
        auto home = std::filesystem::temp_directory_path() /
                    ("vored-launch-bench-" + std::to_string(getpid()));
        // Alternate, so that both see the same machine state.
        auto bare = launch(VORED_BENCH_BARE_WINDOW, home / "bare");
        auto app = launch(VORED_BENCH_APPLICATION, home / "app");
        auto demo = launch(VORED_BENCH_DEMO, home / "demo");
        std::filesystem::remove_all(home);
        if (!bare || !app || !demo) {
            state.SkipWithError("a program did not present a frame");
            return;
        }
        bareMs.push_back(bare->firstFrameMs);
        appMs.push_back(app->firstFrameMs);
        bareMiB.push_back(bare->residentMiB);
        appMiB.push_back(app->residentMiB);
        demoMs.push_back(demo->firstFrameMs);
        demoMiB.push_back(demo->residentMiB);
    }
    state.counters["bareFirstFrameMs"] = median(bareMs);
    state.counters["appFirstFrameMs"] = median(appMs);
    state.counters["firstFrameRatio"] = median(appMs) / median(bareMs);
    state.counters["bareResidentMiB"] = median(bareMiB);
    state.counters["appResidentMiB"] = median(appMiB);
    state.counters["residentRatio"] = median(appMiB) / median(bareMiB);
    state.counters["demoFirstFrameRatio"] = median(demoMs) / median(bareMs);
    state.counters["demoResidentRatio"] = median(demoMiB) / median(bareMiB);
}
BENCHMARK(BM_LaunchToFirstFrame)->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace
