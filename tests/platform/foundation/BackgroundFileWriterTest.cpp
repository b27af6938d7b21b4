/*
 * Tests that BackgroundFileWriter, which takes versioned content either as a producer run in the
 * background (submit) or as text written at once (writeNow), never lets an older version reach
 * disk after a newer one. It also tests that a version still waiting for its turn is dropped when
 * a newer one is submitted. Both tests block the first producer on a promise so that later calls
 * happen while it is still running. They then release it, wait for the writer to go idle, and
 * check both the file and the versions reported to the completion callback.
 */
#include "platform/foundation/BackgroundFileWriter.h"
#include "support/FileText.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>

namespace {

// A background version still being produced when a newer one is written at once: the older
// one must not replace the newer one on disk when it is ready.
TEST(BackgroundFileWriterTest, AnOlderVersionNeverReplacesANewerOne) {
    TemporaryDirectory folder;
    auto path = folder / "state";
    std::vector<std::uint64_t> completed;
    std::mutex completedMutex;
    // The completion callback and the test thread both touch the list of completed versions, so
    // the list is guarded by a mutex that the test also locks before reading it.
    BackgroundFileWriter writer(path, [&](const Result<>& result, std::uint64_t version) {
        EXPECT_TRUE(result.ok()) << result.message();
        std::lock_guard lock(completedMutex);
        completed.push_back(version);
    });

    std::promise<void> producing;
    std::promise<void> release;
    // A shared_future can be copied into the producer lambda, which a plain std::future cannot.
    std::shared_future<void> released = release.get_future().share();
    writer.submit(
        [&producing, released] {
            producing.set_value();
            released.wait();
            return std::string("version 1");
        },
        1);
    // Waits until version 1 is actually being produced, so version 2 is written while version 1 is
    // in progress rather than before it was picked up.
    producing.get_future().wait();
    // writeNow returns a result at once, and the file already holds version 2 before version 1 is
    // released.
    ASSERT_TRUE(writer.writeNow("version 2", 2).ok());
    EXPECT_EQ(readText(path), "version 2");
    release.set_value();
    writer.waitUntilIdle();

    EXPECT_EQ(readText(path), "version 2");
    std::lock_guard lock(completedMutex);
    // Version 1 finishes producing after version 2 is on disk, so it is never written or reported:
    // only 2 completes.
    EXPECT_EQ(completed, (std::vector<std::uint64_t>{2}));
}

// A version waiting for its turn is replaced by a newer one submitted meanwhile.
TEST(BackgroundFileWriterTest, APendingVersionGivesWayToANewerOne) {
    TemporaryDirectory folder;
    auto path = folder / "state";
    std::vector<std::uint64_t> completed;
    std::mutex completedMutex;
    BackgroundFileWriter writer(path, [&](const Result<>&, std::uint64_t version) {
        std::lock_guard lock(completedMutex);
        completed.push_back(version);
    });

    std::promise<void> producing;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    writer.submit(
        [&producing, released] {
            producing.set_value();
            released.wait();
            return std::string("version 1");
        },
        1);
    // From here version 1 is in progress, so versions 2 and 3 queue behind it.
    producing.get_future().wait();
    writer.submit([] { return std::string("version 2"); }, 2);
    writer.submit([] { return std::string("version 3"); }, 3);
    release.set_value();
    writer.waitUntilIdle();

    EXPECT_EQ(readText(path), "version 3");
    std::lock_guard lock(completedMutex);
    // Version 1 had already started, so it completes; version 2 was still waiting when 3 arrived,
    // so it is replaced and never reported, giving {1, 3}.
    EXPECT_EQ(completed, (std::vector<std::uint64_t>{1, 3}));
}

} // namespace
