#include "platform/analytics/AnalyticsOutbox.h"
#include "platform/analytics/Analytics.h"
#include "support/TemporaryDirectory.h"
#include "support/XdgSandbox.h"

#include "JsonReader.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "the last line is unfinished";
        if (end == std::string::npos) {
            break;
        }
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

AnalyticsReport event(std::string name, std::string value) {
    AnalyticsReport report;
    report.time = NSDate(788918400.0);
    report.name = std::move(name);
    report.parameters = AnalyticsReport::Parameters{{"value", std::move(value)}};
    return report;
}

mode_t permissions(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(AnalyticsOutboxTest, AppendsEachReportAsAJSONLineInAPrivateFolder) {
    XdgSandbox sandbox;
    auto path = AnalyticsOutbox::defaultPath();
    EXPECT_EQ(path, sandbox.dataHome() / "vored/analytics/outbox.jsonl");
    {
        AnalyticsOutbox outbox(path);
        outbox.send(event("start_quiz", "topic"));
        outbox.send(event("mistake", "знак \"1.1\"\n"));
        outbox.flush();
        EXPECT_EQ(readText(path), event("start_quiz", "topic").jsonLine() +
                                      event("mistake", "знак \"1.1\"\n").jsonLine());
        outbox.send(event("review", "show"));
    } // the destructor writes what is still queued

    auto written = lines(readText(path));
    ASSERT_EQ(written.size(), 3u);
    for (const auto& line : written) {
        EXPECT_TRUE(readJson(line)) << line;
    }
    EXPECT_EQ(readJson(written[1])->object().at("parameters").object().at("value").string(),
              "знак \"1.1\"\n");
    EXPECT_EQ(permissions(sandbox.dataHome() / "vored"), 0700u);
    EXPECT_EQ(permissions(path.parent_path()), 0700u);
    EXPECT_EQ(permissions(path), 0600u);

    // A later run appends to what is there.
    AnalyticsOutbox next(path);
    next.send(event("trash_stats", "later"));
    next.flush();
    EXPECT_EQ(lines(readText(path)).size(), 4u);
}

TEST(AnalyticsOutboxTest, StaysUnderItsCapacityByDroppingTheOldestWholeLines) {
    TemporaryDirectory folder;
    auto path = folder / "outbox.jsonl";
    constexpr std::size_t capacity = 4096;
    AnalyticsOutbox outbox(path, capacity);
    for (int i = 0; i < 500; ++i) {
        outbox.send(event("event", std::to_string(i)));
        if (i % 50 == 0) {
            outbox.flush(); // some batches small, some large
        }
        EXPECT_LE(std::filesystem::file_size(path), capacity);
    }
    outbox.flush();

    std::string text = readText(path);
    EXPECT_LE(text.size(), capacity);
    auto written = lines(text);
    ASSERT_FALSE(written.empty());
    int previous = -1;
    for (const auto& line : written) {
        auto json = readJson(line);
        ASSERT_TRUE(json) << line;
        int index = std::stoi(json->object().at("parameters").object().at("value").string());
        EXPECT_EQ(index, previous < 0 ? index : previous + 1) << "a run of the newest, in order";
        previous = index;
    }
    EXPECT_EQ(previous, 499);
    EXPECT_GT(written.size(), 20u);
}

// Wherever the cut falls in a line (before it, inside it, on its newline), trimming leaves
// whole lines only: no empty line, no piece of one.
TEST(AnalyticsOutboxTest, TrimmingLeavesWholeLinesWhereverTheCutFalls) {
    auto numbered = [](int i) {
        std::string value = std::to_string(i);
        return event("event", std::string(5 - value.size(), '0') + value); // equal lengths
    };
    const std::size_t lineLength = numbered(0).jsonLine().size();
    // Two lines, then a third that passes the capacity: between them, these capacities cut the
    // three lines at the start of a line, inside one, and on a line's newline.
    TemporaryDirectory folder;
    for (std::size_t capacity = 2 * lineLength; capacity < 3 * lineLength; ++capacity) {
        SCOPED_TRACE(capacity);
        auto path = folder / (std::to_string(capacity) + ".jsonl");
        {
            AnalyticsOutbox outbox(path, capacity);
            outbox.send(numbered(0));
            outbox.send(numbered(1));
            outbox.flush();
            outbox.send(numbered(2));
            outbox.flush();
        }
        std::string text = readText(path);
        EXPECT_LE(text.size(), capacity);
        EXPECT_EQ(text.find("\n\n"), std::string::npos);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.front(), '\n');
        EXPECT_EQ(text.size() % lineLength, 0u);
        EXPECT_TRUE(text.ends_with(numbered(2).jsonLine()));
    }
}

TEST(AnalyticsOutboxTest, DropsALineACrashLeftUnfinished) {
    TemporaryDirectory folder;
    auto path = folder / "outbox.jsonl";
    std::string complete = event("mistake", "1.1").jsonLine();
    std::ofstream(path, std::ios::binary) << complete << R"({"time":"2026-01-01T00:0)";

    AnalyticsOutbox outbox(path);
    outbox.send(event("mistake", "1.2"));
    outbox.flush();

    EXPECT_EQ(readText(path), complete + event("mistake", "1.2").jsonLine());
}

TEST(AnalyticsOutboxTest, AReportTooLongToKeepIsDroppedAndFlushStillReturns) {
    TemporaryDirectory folder;
    auto path = folder / "outbox.jsonl";
    std::string kept = event("start_quiz", "topic").jsonLine();
    // In a child with an alarm, so that a flush waiting for ever fails the test.
    EXPECT_EXIT(
        {
            signal(SIGALRM, SIG_DFL);
            alarm(10);
            AnalyticsOutbox outbox(path, 200);
            outbox.send(event("mistake", std::string(400, 'x')));
            outbox.flush();
            outbox.send(event("start_quiz", "topic"));
            outbox.flush();
            std::exit(readText(path) == kept ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(AnalyticsOutboxTest, AWriteFailureIsReportedOnceAndTheLinesAreTriedAgain) {
    TemporaryDirectory folder;
    auto blocker = folder / "analytics";
    std::ofstream(blocker) << "a file where the folder should be";
    auto path = blocker / "outbox.jsonl";

    AnalyticsOutbox outbox(path);
    testing::internal::CaptureStderr();
    outbox.send(event("one", "1"));
    outbox.flush();
    outbox.send(event("two", "2"));
    outbox.flush();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("not saved"), std::string::npos) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "reported once: " << errors;

    std::filesystem::remove(blocker);
    outbox.send(event("three", "3"));
    outbox.flush();
    EXPECT_EQ(readText(path), event("one", "1").jsonLine() + event("two", "2").jsonLine() +
                                  event("three", "3").jsonLine());
}

TEST(AnalyticsOutboxTest, TheSharedServiceWritesToTheOutboxAtExit) {
    XdgSandbox sandbox;
    auto path = sandbox.dataHome() / "vored/analytics/outbox.jsonl";
    EXPECT_EXIT(
        {
            Analytics::setShared(nullptr); // a fresh one over this sandbox
            Analytics::shared().activate(
                *AnalyticsConfiguration::withAPIKey("7e0c3b94-2fd8-4a61-b0e7-c83d2f6a9e15"));
            for (int i = 0; i < 20000; ++i) {
                Analytics::shared().reportEvent("mistake", {{"sign", std::to_string(i)}});
            }
            std::exit(0); // no explicit flush
        },
        testing::ExitedWithCode(0), "");
    std::string text = readText(path);
    EXPECT_LE(text.size(), AnalyticsOutbox::defaultCapacity);
    auto written = lines(text);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(readJson(written.back())->object().at("parameters").object().at("sign").string(),
              "19999");
}

TEST(AnalyticsOutboxTest, TheSharedServiceWritesToTheOutboxWhenAskedToEnd) {
    XdgSandbox sandbox;
    auto path = sandbox.dataHome() / "vored/analytics/outbox.jsonl";
    EXPECT_EXIT(
        {
            // The signal's default action, whatever the parent had (a script's background
            // job ignores SIGINT), and a guard that ends a child that would wait for ever.
            std::signal(SIGTERM, SIG_DFL);
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, SIGTERM);
            sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
            alarm(30);
            Analytics::setShared(nullptr);
            Analytics::shared().activate(
                *AnalyticsConfiguration::withAPIKey("7e0c3b94-2fd8-4a61-b0e7-c83d2f6a9e15"));
            for (int i = 0; i < 20000; ++i) {
                Analytics::shared().reportEvent("mistake", {{"sign", std::to_string(i)}});
            }
            std::raise(SIGTERM);
            for (;;) {
                pause(); // the signal's watcher saves, then ends the process
            }
        },
        testing::KilledBySignal(SIGTERM), "");
    auto written = lines(readText(path));
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(readJson(written.back())->object().at("parameters").object().at("sign").string(),
              "19999");
}

} // namespace
