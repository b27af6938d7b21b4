// Kills a process that answers questions as fast as it can, at random moments, and checks what
// its preferences file holds after each kill; and runs one out of disk space.
//
// VORED_STRESS_KILLS in the environment sets the number of kills (the full round is 200; the
// build's default is a shorter one for CI), VORED_STRESS_SEED the random seed (printed by every
// run).

#include "AnsweringSession.h"

#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PropertyListCodec.h"
#include "support/FileText.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <random>
#include <sched.h>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

#ifndef VORED_STRESS_KILLS
#define VORED_STRESS_KILLS 200
#endif

namespace {

// An answer given this long before a kill must be in the file: saving keeps up with answering.
constexpr std::int64_t savedWithinNs = 100'000'000;

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t environmentNumber(const char* name, std::int64_t fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return fallback;
    }
    char* end = nullptr;
    long long number = std::strtoll(value, &end, 10);
    return *end == '\0' && number >= 0 ? number : fallback;
}

// What the stress checks of the preferences: the right answers ever given and each sign's
// streak.
struct Progress {
    std::int64_t total = 0;
    std::map<std::string, std::int64_t> streaks;

    bool operator==(const Progress&) const = default;
    void apply(const std::string& signId, bool right) {
        if (right) {
            ++total;
            ++streaks[signId];
        } else {
            streaks[signId] = 0;
        }
    }
};

// Reads the preferences file as a later start would; nothing when it does not parse.
std::optional<Progress> readProgress(const fs::path& file, std::string& error) {
    std::string bytes = readText(file);
    auto root = PropertyListCodec::decode(bytes);
    if (!root || !root->isDictionary()) {
        error = root ? "the top level is not a dictionary" : root.message();
        return std::nullopt;
    }
    Progress progress;
    const auto& values = *root->dictionaryValue();
    if (auto it = values.find("totalCorrectCount"); it != values.end()) {
        progress.total = it->second.asInteger().value_or(-1);
    }
    if (auto it = values.find("lastAnswers"); it != values.end() && it->second.isDictionary()) {
        for (const auto& [id, streak] : *it->second.dictionaryValue()) {
            progress.streaks[id] = streak.asInteger().value_or(-1);
        }
    }
    return progress;
}

std::vector<std::string> temporaries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("Preferences.plist.tmp-") ||
            name.starts_with("Preferences.plist.corrupt")) {
            names.push_back(name);
        }
    }
    return names;
}

// One line per event on the report pipe: "R" ready, "A <sign> <0|1>" about to tap an answer,
// "T <monotonic ns>" the answer given, "F" the disk is full, "D" done.
void report(int fd, const std::string& line) {
    std::string text = line + "\n";
    [[maybe_unused]] ssize_t written = write(fd, text.data(), text.size());
}

// A process of its own that runs `body` with the report pipe's write end. Its stderr is a pipe
// too (a file would fall under the file-size limit of the full-disk run).
struct Child {
    pid_t pid = -1;
    int reports = -1;
    int errors = -1;
    std::string buffer;
    std::string stderrText;

    static Child spawn(const std::function<int(int)>& body) {
        int fds[2], err[2];
        if (pipe2(fds, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return {};
        }
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            close(err[0]);
            dup2(err[1], STDERR_FILENO);
            int status = 99;
            try {
                status = body(fds[1]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "stress child: %s\n", e.what());
            }
            std::fflush(stderr);
            _exit(status);
        }
        close(fds[1]);
        close(err[1]);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        fcntl(err[0], F_SETFL, O_NONBLOCK);
        return Child{pid, fds[0], err[0], {}, {}};
    }

    // Reads what has arrived, waiting up to `timeoutMs`; complete report lines go to `lines`.
    // False at the end of the report pipe.
    bool read(std::vector<std::string>& lines, int timeoutMs) {
        pollfd pollers[2] = {{reports, POLLIN, 0}, {errors, POLLIN, 0}};
        if (poll(pollers, 2, timeoutMs) <= 0) {
            return true;
        }
        char chunk[4096];
        for (ssize_t count; (count = ::read(errors, chunk, sizeof chunk)) > 0;) {
            stderrText.append(chunk, std::size_t(count));
        }
        ssize_t count = ::read(reports, chunk, sizeof chunk);
        if (count == 0) {
            return false;
        }
        if (count < 0) {
            return errno == EAGAIN || errno == EINTR;
        }
        buffer.append(chunk, std::size_t(count));
        for (std::size_t end; (end = buffer.find('\n')) != std::string::npos;) {
            lines.push_back(buffer.substr(0, end));
            buffer.erase(0, end + 1);
        }
        return true;
    }

    // Kills it and reads what it reported before it died.
    int kill(std::vector<std::string>& lines) {
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(lines, 0)) {
        }
        char chunk[4096];
        for (ssize_t count; (count = ::read(errors, chunk, sizeof chunk)) > 0;) {
            stderrText.append(chunk, std::size_t(count));
        }
        close(reports);
        close(errors);
        return status;
    }
};

// The child's side: opens the quiz and answers (three in four right) until killed.
int answerUntilKilled(int reports, std::uint64_t seed) {
    AnsweringSession session;
    std::string error;
    if (!session.start(error)) {
        std::fprintf(stderr, "stress child: %s\n", error.c_str());
        return 2;
    }
    report(reports, "R");
    std::mt19937_64 random(seed);
    for (;;) {
        auto answer = session.nextAnswer(random() % 4 != 0);
        if (!answer) {
            std::fprintf(stderr, "stress child: no question shown\n");
            return 3;
        }
        report(reports, "A " + answer->signId + " " + (answer->right ? "1" : "0"));
        if (!session.give(*answer, error)) {
            std::fprintf(stderr, "stress child: %s\n", error.c_str());
            return 4;
        }
        report(reports, "T " + std::to_string(monotonicNs()));
    }
}

struct GivenAnswer {
    std::string signId;
    bool right = false;
    std::optional<std::int64_t> givenAt; // none: killed during its tap
};

std::vector<GivenAnswer> parseAnswers(const std::vector<std::string>& lines, bool& ready) {
    std::vector<GivenAnswer> answers;
    for (const auto& line : lines) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "R") {
            ready = true;
        } else if (kind == "A") {
            GivenAnswer answer;
            int right = 0;
            in >> answer.signId >> right;
            answer.right = right == 1;
            answers.push_back(answer);
        } else if (kind == "T" && !answers.empty()) {
            std::int64_t at = 0;
            in >> at;
            answers.back().givenAt = at;
        }
    }
    return answers;
}

TEST(CrashSafetyTest, KilledAtRandomMomentsTheProgressIsWholeAndNothingOlderThanATenthIsLost) {
    const std::int64_t kills = environmentNumber("VORED_STRESS_KILLS", VORED_STRESS_KILLS);
    const auto seed = std::uint64_t(environmentNumber("VORED_STRESS_SEED", std::random_device{}()));
    std::printf("crash stress: %lld kills, seed %llu (VORED_STRESS_SEED to repeat)\n",
                static_cast<long long>(kills), static_cast<unsigned long long>(seed));
    std::mt19937_64 random(seed);

    TemporaryDirectory work;
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    const fs::path file = NSUserDefaults::standardFilePath();
    const fs::path folder = file.parent_path();

    // How long a start takes here (build type, sanitizers, load), for the kills in start-up, and
    // how long an answer, for those among the answers.
    std::int64_t startUpNs = 0, answerNs = 0;
    {
        Child child = Child::spawn([&](int fd) { return answerUntilKilled(fd, 0); });
        ASSERT_GT(child.pid, 0);
        const std::int64_t spawnedAt = monotonicNs();
        constexpr std::size_t paced = 5;
        std::vector<std::string> lines;
        bool ready = false;
        std::size_t given = 0;
        while (given < paced && monotonicNs() - spawnedAt < 60'000'000'000 &&
               child.read(lines, 20)) {
            const bool wasReady = ready;
            auto answers = parseAnswers(lines, ready);
            if (ready && !wasReady) {
                startUpNs = monotonicNs() - spawnedAt;
            }
            given = std::size_t(std::count_if(answers.begin(), answers.end(),
                                              [](const auto& a) { return a.givenAt.has_value(); }));
        }
        answerNs = (monotonicNs() - spawnedAt - startUpNs) / std::int64_t(paced);
        child.kill(lines);
        ASSERT_TRUE(ready) << "the first start did not reach the quiz: " << child.stderrText;
        ASSERT_EQ(given, paced) << "the first start answered too slowly: " << child.stderrText;
        fs::remove_all(work / "config");
    }
    // About three answers per kill among them, whatever the build and the load.
    const std::int64_t answeringNs = std::max<std::int64_t>(300'000'000, 6 * answerNs);
    std::printf("crash stress: a start takes %.0f ms, an answer %.1f ms\n", startUpNs / 1e6,
                answerNs / 1e6);

    Progress saved; // what the file held after the last kill, and the next start loaded
    bool fileSeen = false;
    std::int64_t answersGiven = 0, lost = 0, lostLate = 0, killedInStartUp = 0;
    std::int64_t leftoversSeen = 0, leftoversCleared = 0;
    std::int64_t slowestLossNs = 0;
    std::set<std::string> leftovers; // left by kills, for the next start to clear
    const auto started = std::chrono::steady_clock::now();

    for (std::int64_t cycle = 0; cycle < kills; ++cycle) {
        const std::uint64_t childSeed = random();
        // A quarter of the kills land in the start-up, the rest among the answers and their
        // saves (timed from the quiz's opening).
        const bool inStartUp = random() % 4 == 0;
        const std::int64_t killAfterNs =
            std::int64_t(random() % std::uint64_t(inStartUp ? startUpNs : answeringNs));
        Child child = Child::spawn([&](int fd) { return answerUntilKilled(fd, childSeed); });
        ASSERT_GT(child.pid, 0);
        std::int64_t countFrom = monotonicNs();
        std::vector<std::string> lines;
        bool alive = true, waitingForQuiz = !inStartUp;
        while (alive && (waitingForQuiz || monotonicNs() - countFrom < killAfterNs)) {
            const auto leftMs = int((killAfterNs - (monotonicNs() - countFrom)) / 1'000'000);
            alive = child.read(lines, waitingForQuiz ? 20 : std::max(0, std::min(leftMs, 20)));
            if (waitingForQuiz && !lines.empty()) {
                waitingForQuiz = false; // "R" is the first line
                countFrom = monotonicNs();
            }
        }
        const std::int64_t killedAt = monotonicNs();
        int status = child.kill(lines);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own, status " << status << ": " << child.stderrText;

        bool ready = false;
        auto answers = parseAnswers(lines, ready);
        if (!ready) {
            ++killedInStartUp;
        } else {
            // The start cleared what earlier kills left half-written.
            for (const auto& name : leftovers) {
                EXPECT_FALSE(fs::exists(folder / name))
                    << "kill " << cycle << ": the start left " << name;
                ++leftoversCleared;
            }
            leftovers.clear();
        }

        std::optional<Progress> now;
        if (fs::exists(file)) {
            fileSeen = true;
            std::string error;
            now = readProgress(file, error);
            ASSERT_TRUE(now) << "kill " << cycle << ": the file does not parse: " << error;
        } else {
            ASSERT_FALSE(fileSeen) << "kill " << cycle << ": the file is gone";
            now = Progress{};
        }
        EXPECT_GE(now->total, saved.total) << "kill " << cycle << ": the total went back";
        EXPECT_GE(now->streaks.size(), saved.streaks.size())
            << "kill " << cycle << ": answered signs went back";

        // The file holds the answers of this run up to some point, in order.
        Progress expected = saved;
        std::optional<std::size_t> heldUpTo;
        if (expected == *now) {
            heldUpTo = 0;
        }
        for (std::size_t i = 0; i < answers.size(); ++i) {
            expected.apply(answers[i].signId, answers[i].right);
            if (expected == *now) {
                heldUpTo = i + 1;
            }
        }
        ASSERT_TRUE(heldUpTo) << "kill " << cycle
                              << ": the file matches no point of the run; total " << now->total
                              << ", " << answers.size() << " answers given";
        for (std::size_t i = *heldUpTo; i < answers.size(); ++i) {
            if (!answers[i].givenAt) {
                continue; // killed during its tap: not given yet
            }
            ++lost;
            std::int64_t age = killedAt - *answers[i].givenAt;
            slowestLossNs = std::max(slowestLossNs, age);
            if (age > savedWithinNs) {
                ++lostLate;
            }
        }
        for (const auto& answer : answers) {
            answersGiven += answer.givenAt ? 1 : 0;
        }
        for (const auto& name : temporaries(folder)) {
            ASSERT_TRUE(name.starts_with("Preferences.plist.tmp-"))
                << "kill " << cycle << ": the file was set aside as damaged: " << name;
            if (leftovers.insert(name).second) {
                ++leftoversSeen;
            }
        }
        saved = *now;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("crash stress: %lld kills (%lld in start-up) in %.1f s, %lld answers given, %lld "
                "lost (the oldest %.1f ms before its kill), %lld lost older than 100 ms; "
                "%lld temporary files left by kills, %lld of them cleared by the next start\n",
                static_cast<long long>(kills), static_cast<long long>(killedInStartUp), seconds,
                static_cast<long long>(answersGiven), static_cast<long long>(lost),
                slowestLossNs / 1e6, static_cast<long long>(lostLate),
                static_cast<long long>(leftoversSeen), static_cast<long long>(leftoversCleared));
    EXPECT_EQ(lostLate, 0);
    EXPECT_GT(answersGiven, kills) << "the runs answered too little to tell";
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
}

// Gives the child a small tmpfs at `mountPoint` in a mount namespace of its own (with a user
// namespace when it is not root). False when the system allows neither.
bool mountSmallTmpfs(const fs::path& mountPoint) {
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return false;
        }
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") == 0;
}

// The child's side of the full-disk run: answers with space, fills the disk and answers on, frees
// it and answers once more, then waits to be killed (an exit would save in any case).
int answerThroughAFullDisk(int reports, const fs::path& mountPoint) {
    const bool tmpfs = mountSmallTmpfs(mountPoint);
    // Without a tmpfs, a file-size limit fails the writes as a full disk would (EFBIG).
    report(reports, tmpfs ? "M tmpfs" : "M limit");
    setenv("XDG_CONFIG_HOME", (mountPoint / "config").c_str(), 1);
    AnsweringSession session;
    std::string error;
    if (!session.start(error)) {
        std::fprintf(stderr, "stress child: %s\n", error.c_str());
        return 2;
    }
    auto answer = [&](int count) {
        for (int i = 0; i < count; ++i) {
            auto next = session.nextAnswer(i % 3 != 0);
            if (!next) {
                return false;
            }
            report(reports, "A " + next->signId + " " + (next->right ? "1" : "0"));
            if (!session.give(*next, error)) {
                std::fprintf(stderr, "stress child: %s\n", error.c_str());
                return false;
            }
            report(reports, "T " + std::to_string(monotonicNs()));
        }
        NSUserDefaults::standardUserDefaults()->waitForPendingSaves();
        return true;
    };
    if (!answer(5)) {
        return 3;
    }
    report(reports, "S");

    const fs::path filler = mountPoint / "filler";
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    if (tmpfs) {
        int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        std::string block(4096, 'x');
        while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    } else {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = unlimited;
        tiny.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    if (!answer(20)) {
        return 4;
    }
    report(reports, "F");

    if (tmpfs) {
        unlink(filler.c_str());
    } else {
        setrlimit(RLIMIT_FSIZE, &unlimited);
    }
    if (!answer(1)) {
        return 5;
    }
    report(reports, "D");
    for (;;) {
        pause();
    }
}

int countLines(const std::string& text, std::string_view part) {
    int count = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        count += line.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(CrashSafetyTest, OnAFullDiskItKeepsRunningSaysSoOnceAndSavesWhenSpaceReturns) {
    TemporaryDirectory work;
    fs::create_directories(work / "disk");
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    Child child = Child::spawn([&](int fd) { return answerThroughAFullDisk(fd, work / "disk"); });
    ASSERT_GT(child.pid, 0);
    // The child's own view of its files: its tmpfs is in its mount namespace only.
    const fs::path file =
        fs::path("/proc") / std::to_string(child.pid) / "root" /
        (work / "disk" / "config" / "vored" / "Preferences.plist").relative_path();

    std::vector<std::string> lines;
    std::size_t seen = 0;
    Progress expected, beforeFull;
    std::string mode;
    bool done = false, alive = true;
    const std::int64_t startedAt = monotonicNs();
    while (!done && alive && monotonicNs() - startedAt < 120'000'000'000) {
        alive = child.read(lines, 100);
        for (; seen < lines.size() && !done; ++seen) {
            std::istringstream in(lines[seen]);
            std::string kind;
            in >> kind;
            std::string error;
            if (kind == "M") {
                in >> mode;
            } else if (kind == "A") {
                std::string id;
                int right = 0;
                in >> id >> right;
                expected.apply(id, right == 1);
            } else if (kind == "S") {
                auto now = readProgress(file, error);
                ASSERT_TRUE(now) << error;
                EXPECT_EQ(*now, expected) << "saved while there was space";
                beforeFull = expected;
            } else if (kind == "F") {
                auto now = readProgress(file, error);
                ASSERT_TRUE(now) << "the full disk damaged the file: " << error;
                EXPECT_EQ(*now, beforeFull) << "the file holds what was saved before";
                EXPECT_NE(expected, beforeFull) << "answers were given on the full disk";
            } else if (kind == "D") {
                auto now = readProgress(file, error);
                ASSERT_TRUE(now) << error;
                EXPECT_EQ(*now, expected) << "everything, the full disk's answers too";
                done = true;
            }
        }
    }
    int status = child.kill(lines);
    const std::string& messages = child.stderrText;
    ASSERT_TRUE(done) << "the child stopped (status " << status << "): " << messages;
    std::printf("full disk (%s): %s", mode == "tmpfs" ? "a 256 KiB tmpfs" : "a file-size limit",
                messages.c_str());
    EXPECT_EQ(countLines(messages, "cannot save preferences"), 1) << messages;
    EXPECT_EQ(countLines(messages, "preferences saved again"), 1) << messages;
    unsetenv("XDG_DATA_HOME");
}

} // namespace
