/*
 * Tests NSUserDefaults backed by a property-list file. Values of every kind keep both value and
 * kind across a save and reload. A damaged file is set aside under a "Preferences.plist.corrupt-"
 * name so loading starts empty, and a failed save keeps its changes pending. Loading removes
 * temporaries left by killed runs, and changes are saved at the end of a run-loop turn, on
 * synchronize, on release, and from a termination-signal handler. Helpers write raw files and list
 * set-aside ones, and the fixture gives each test a fresh temporary folder.
 */
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/PropertyListCodec.h"
#include "platform/foundation/TerminationSignals.h"
#include "support/FileText.h"
#include "support/TemporaryDirectory.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Creates any missing parent folders, so raw bytes can be placed where the defaults file will be
// read.
void writeText(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Lists the set-aside damaged files in folder by their name prefix; the damaged-file test expects
// exactly one after each load.
std::vector<std::filesystem::path> setAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("Preferences.plist.corrupt-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Every kind of value, including the awkward ones.
PropertyList::Dictionary everyKind() {
    PropertyList::Dictionary values;
    // The minimum int64 is written as -9223372036854775807 - 1 because 9223372036854775808 does
    // not fit a signed 64-bit literal before negation.
    values.emplace("integer", PropertyList::integer(-9223372036854775807 - 1));
    values.emplace("bigInteger", PropertyList::integer(9223372036854775807));
    // 0.1 + 0.2 is not exactly 0.3, so the real must round-trip to the last bit.
    values.emplace("real", PropertyList::real(0.1 + 0.2));
    // 5e-324 is the smallest positive subnormal double.
    values.emplace("tiny", PropertyList::real(5e-324));
    // A whole-valued real, which must come back as a real and not as an integer.
    values.emplace("wholeReal", PropertyList::real(17.0));
    values.emplace("infinity", PropertyList::real(-INFINITY));
    values.emplace("yes", PropertyList::boolean(true));
    values.emplace("no", PropertyList::boolean(false));
    // Mixes non-ASCII text, XML special characters, text that looks like a number, line breaks, a
    // tab and trailing spaces.
    values.emplace("text", PropertyList::string("Знак «Стоп» <&> \"1.1\"\r\n\ttab  "));
    values.emplace("spaces", PropertyList::string("   "));
    values.emplace("empty", PropertyList::string(""));
    // A control character, which XML 1.0 cannot carry as it stands, even as a character reference.
    values.emplace("control", PropertyList::string("a\x01z"));
    values.emplace("past", PropertyList::date(NSDate::distantPast()));
    values.emplace("future", PropertyList::date(NSDate::distantFuture()));
    values.emplace("moment", PropertyList::date(NSDate(-1.0)));
    values.emplace("instant", PropertyList::date(NSDate(768123456.78901234)));
    // A negative time with a microsecond fraction.
    values.emplace("beforeReference", PropertyList::date(NSDate(-86399.000001)));
    // A fraction far below any practical printed precision, which must still compare equal after
    // reload.
    values.emplace("tinyFraction", PropertyList::date(NSDate(0.1e-20)));
    values.emplace("data", PropertyList::data({0, 1, 2, 0xfe, 0xff}));
    values.emplace("noData", PropertyList::data({}));
    // The duplicate "1.1" must be kept, since this is an array.
    values.emplace("favorites", PropertyList::stringArray({"1.1", "3.24", "1.1"}));
    values.emplace("nested",
                   PropertyList::array({PropertyList::array({}), PropertyList::dictionary({}),
                                        PropertyList::integer(1)}));
    values.emplace("lastAnswers",
                   PropertyList::integerDictionary(std::map<std::string, std::int64_t>{
                       {"1.1", 3}, {"8.4.3.1", 0}, {"x y <&>", -2}}));
    // A key that needs XML escaping.
    values.emplace("<odd key & \"quoted\">", PropertyList::boolean(true));
    return values;
}

class NSUserDefaultsTest : public ::testing::Test {
protected:
    TemporaryDirectory folder;
    // The subfolder does not exist yet, so the first save has to create it.
    std::filesystem::path file = folder / "vored" / "Preferences.plist";
};

TEST_F(NSUserDefaultsTest, EveryKindSurvivesARestartWithItsKind) {
    {
        auto defaults = NSUserDefaults::defaultsWithFile(file);
        for (const auto& [key, value] : everyKind()) {
            defaults->setObject(value, key);
        }
        // Stops the test if the save failed, so the reload below is not checked against an unsaved
        // file.
        ASSERT_TRUE(defaults->synchronize());
    }
    auto relaunched = NSUserDefaults::defaultsWithFile(file);
    // A fresh object reading the file must produce an equal dictionary.
    EXPECT_EQ(relaunched->dictionaryRepresentation(), everyKind());

    // Kinds are kept: a whole real stays a real, booleans are not numbers.
    EXPECT_TRUE(relaunched->objectForKey("wholeReal")->isReal());
    // Asking a boolean for a double gives an empty result rather than 1.
    EXPECT_FALSE(relaunched->objectForKey("yes")->asDouble());
    EXPECT_FALSE(relaunched->objectForKey("integer")->asBool());
    EXPECT_EQ(relaunched->dateForKey("past"), NSDate::distantPast());
    EXPECT_EQ(relaunched->dateForKey("future"), NSDate::distantFuture());
}

TEST_F(NSUserDefaultsTest, FileIsAValidPropertyList) {
    // plistutil is an external tool; the test is skipped where it is absent.
    if (std::system("command -v plistutil >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "plistutil is not installed";
    }
    {
        auto defaults = NSUserDefaults::defaultsWithFile(file);
        defaults->setObject(PropertyList::integerDictionary(
                                std::map<std::string, std::int64_t>{{"1.1", 2}, {"2.4", 0}}),
                            "lastAnswers");
        defaults->setObject(PropertyList::stringArray({"5.19.1", "Знак"}), "favorites");
        defaults->setObject(PropertyList::real(19.5), "fontSize");
        defaults->setBool(true, "orderSigns");
        defaults->setObject(PropertyList::date(NSDate(788918400.0)), "reviewDate");
        ASSERT_TRUE(defaults->synchronize());
    }
    std::filesystem::path out = folder / "out.xml";
    std::string command = "plistutil -i '" + file.string() + "' -o '" + out.string() + "' -f xml";
    // A nonzero exit means plistutil could not read the saved file.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string converted = readText(out);
    // Samples values as the tool decoded them: strings, keys, non-ASCII text and reals.
    EXPECT_NE(converted.find("<string>5.19.1</string>"), std::string::npos);
    EXPECT_NE(converted.find("<key>1.1</key>"), std::string::npos);
    EXPECT_NE(converted.find("<string>Знак</string>"), std::string::npos);
    EXPECT_NE(converted.find("<real>19.5"), std::string::npos);
    EXPECT_NE(converted.find("2026-01-01T00:00:00Z"), std::string::npos);
}

TEST_F(NSUserDefaultsTest, TextThatSpellsANumberStaysText) {
    // A hand-written file where numbers are stored as strings.
    writeText(file, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                    "<key>fontSize</key><string>19</string>"
                    "<key>count</key><string>7</string></dict></plist>");
    auto defaults = NSUserDefaults::defaultsWithFile(file);
    auto value = defaults->objectForKey("fontSize");
    ASSERT_TRUE(value);
    EXPECT_TRUE(value->isString());
    EXPECT_FALSE(value->asDouble());
    // Typed getters give 0 for a string value instead of parsing it.
    EXPECT_EQ(defaults->integerForKey("count"), 0);
    EXPECT_EQ(defaults->doubleForKey("fontSize"), 0.0);
    EXPECT_EQ(defaults->stringForKey("fontSize"), "19");
}

TEST_F(NSUserDefaultsTest, MissingFileGivesEmptyDefaultsAndNoFile) {
    auto defaults = NSUserDefaults::defaultsWithFile(file);
    EXPECT_TRUE(defaults->dictionaryRepresentation().empty());
    // Nothing was changed, so nothing is pending.
    EXPECT_FALSE(defaults->hasUnsavedChanges());
    EXPECT_TRUE(defaults->synchronize());
    // synchronize with no changes succeeds and creates no file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(NSUserDefaultsTest, DamagedFileIsSetAsideAndDefaultsStartEmpty) {
    std::string good;
    {
        auto defaults = NSUserDefaults::defaultsWithFile(file);
        defaults->setInteger(42, "totalCorrectCount");
        defaults->setObject(PropertyList::stringArray({"1.1"}), "favorites");
        ASSERT_TRUE(defaults->synchronize());
        good = readText(file);
    }
    // The last four cases are an integer with trailing text, a key with no value, a date that does
    // not exist in the calendar, and an empty file.
    const std::vector<std::string> damaged = {
        good.substr(0, good.size() / 2),                                      // truncated
        "\x89PNG garbage \x01\x02",                                           // not XML at all
        "<plist version=\"1.0\"><array><integer>1</integer></array></plist>", // not a dict
        "<plist version=\"1.0\"><dict><key>a</key><integer>1x</integer></dict></plist>",
        "<plist version=\"1.0\"><dict><key>a</key></dict></plist>",
        "<plist version=\"1.0\"><dict><key>a</key><date>2026-02-30T00:00:00Z</date></dict>"
        "</plist>",
        "",
    };
    for (const auto& bytes : damaged) {
        SCOPED_TRACE(bytes);
        // Each case starts from an empty folder, so setAside finds only this case's file.
        std::filesystem::remove_all(file.parent_path());
        writeText(file, bytes);
        auto defaults = NSUserDefaults::defaultsWithFile(file);
        EXPECT_TRUE(defaults->dictionaryRepresentation().empty());
        auto aside = setAside(file.parent_path());
        ASSERT_EQ(aside.size(), 1u);
        // The set-aside file holds exactly the damaged bytes.
        EXPECT_EQ(readText(aside[0]), bytes);
        // The damaged file was moved: nothing remains under the original name.
        EXPECT_FALSE(std::filesystem::exists(file));

        // The next save writes a fresh file and leaves the damaged one where it was put.
        defaults->setInteger(1, "marathonScore");
        ASSERT_TRUE(defaults->synchronize());
        EXPECT_EQ(NSUserDefaults::defaultsWithFile(file)->integerForKey("marathonScore"), 1);
        // Still one: reloading the fresh file sets nothing aside again.
        EXPECT_EQ(setAside(file.parent_path()).size(), 1u);
    }
}

TEST_F(NSUserDefaultsTest, FailedSaveKeepsValuesAndSucceedsLater) {
    // Running as root, permissions do not stop writes: make the target a folder instead.
    std::filesystem::create_directories(file);
    auto defaults = NSUserDefaults::defaultsWithFile(file);
    defaults->setInteger(5, "totalCorrectCount");
    // Writing over a folder fails, and the value stays pending in memory.
    EXPECT_FALSE(defaults->synchronize());
    EXPECT_TRUE(defaults->hasUnsavedChanges());
    EXPECT_EQ(defaults->integerForKey("totalCorrectCount"), 5);
    defaults->setInteger(6, "totalCorrectCount");
    // A later change still fails while the folder is in the way.
    EXPECT_FALSE(defaults->synchronize());

    // Removing the empty folder lets the next save succeed and write the latest value, 7.
    std::filesystem::remove(file);
    defaults->setInteger(7, "totalCorrectCount");
    EXPECT_TRUE(defaults->synchronize());
    EXPECT_FALSE(defaults->hasUnsavedChanges());
    EXPECT_EQ(NSUserDefaults::defaultsWithFile(file)->integerForKey("totalCorrectCount"), 7);
}

TEST_F(NSUserDefaultsTest, AStartClearsTheTemporariesAKilledRunLeftAndNothingElse) {
    auto saved = NSUserDefaults::defaultsWithFile(file);
    saved->setInteger(12, "totalCorrectCount");
    ASSERT_TRUE(saved->synchronize());
    saved.reset();
    const auto dir = file.parent_path();
    writeText(dir / "Preferences.plist.tmp-aB3xY9", "<?xml half-writ");
    writeText(dir / "Preferences.plist.tmp-000000", "");
    // A writer that is still running holds its file locked.
    writeText(dir / "Preferences.plist.tmp-Live01", "<?xml being written");
    // The lock, not the contents, is what must keep this file, since its name has the same form as
    // the removed ones.
    int live = open((dir / "Preferences.plist.tmp-Live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);
    // Near misses that must be kept: suffixes too short or too long, a dot, a non-ASCII character,
    // a set-aside file, and other base names.
    const std::vector<std::string> others = {"Preferences.plist.tmp-abc",
                                             "Preferences.plist.tmp-abcdefg",
                                             "Preferences.plist.tmp-ab.d12",
                                             "Preferences.plist.corrupt-20260101T000000Z",
                                             "Other.plist.tmp-abcdef",
                                             "Preferences.plistX.tmp-abcdef",
                                             "Preferences.plist.tmp-abcd\xd0\x96"};
    for (const auto& name : others) {
        writeText(dir / name, "keep");
    }
    // A folder and a symlink with leftover-style names must be kept, and the symlink's target left
    // as it was.
    std::filesystem::create_directory(dir / "Preferences.plist.tmp-Folder");
    writeText(folder / "outside", "keep");
    std::filesystem::create_symlink(folder / "outside", dir / "Preferences.plist.tmp-Link01");

    auto defaults = NSUserDefaults::defaultsWithFile(file);
    // Loading still reads the saved value while cleaning up.
    EXPECT_EQ(defaults->integerForKey("totalCorrectCount"), 12);
    EXPECT_FALSE(std::filesystem::exists(dir / "Preferences.plist.tmp-aB3xY9"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Preferences.plist.tmp-000000"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Preferences.plist.tmp-Live01"));
    for (const auto& name : others) {
        EXPECT_EQ(readText(dir / name), "keep") << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Preferences.plist.tmp-Folder"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Preferences.plist.tmp-Link01"));
    EXPECT_EQ(readText(folder / "outside"), "keep");
    // Releases the lock, so the file no longer looks in use.
    close(live);

    // Once its writer is gone, the locked file is a leftover too; the saves made meanwhile left
    // nothing of their own.
    defaults->setInteger(13, "totalCorrectCount");
    ASSERT_TRUE(defaults->synchronize());
    // removeAbandonedTemporaries returns how many files it removed.
    EXPECT_EQ(FileIO::removeAbandonedTemporaries(file), 1) << "only the unlocked leftover";
}

TEST_F(NSUserDefaultsTest, FolderPathThatIsAFileFailsWithoutLosingValues) {
    // A regular file where the defaults folder should be, so creating the folder fails.
    writeText(folder / "blocker", "not a folder");
    auto defaults = NSUserDefaults::defaultsWithFile(folder / "blocker" / "Preferences.plist");
    defaults->setBool(true, "orderSigns");
    EXPECT_FALSE(defaults->synchronize());
    EXPECT_TRUE(defaults->boolForKey("orderSigns"));
    // The blocking file is left unchanged.
    EXPECT_EQ(readText(folder / "blocker"), "not a folder");
}

TEST_F(NSUserDefaultsTest, ChangesAreSavedOnceAtTheEndOfTheTurn) {
    VirtualTime time;
    auto defaults = NSUserDefaults::defaultsWithFile(file);
    defaults->setInteger(1, "totalCorrectCount");
    defaults->setInteger(2, "totalCorrectCount");
    defaults->setDouble(19, "fontSize");
    // Three changes are made in one turn.
    EXPECT_FALSE(std::filesystem::exists(file)); // nothing written mid-turn
    // The end of the turn hands the save to the background; waitForPendingSaves waits for that
    // write to finish.
    NSRunLoop::main().runOnce();
    defaults->waitForPendingSaves();
    EXPECT_FALSE(defaults->hasUnsavedChanges());
    auto reread = NSUserDefaults::defaultsWithFile(file);
    // The file holds 2, the last of the two integer writes, together with the double from the same
    // turn.
    EXPECT_EQ(reread->integerForKey("totalCorrectCount"), 2);
    EXPECT_EQ(reread->doubleForKey("fontSize"), 19.0);
}

// Quitting right after a turn ended: its save is still under way in the background, and
// synchronize() must not return before the change is on disk.
TEST_F(NSUserDefaultsTest, SynchronizeWaitsForASaveAlreadyUnderWay) {
    VirtualTime time;
    auto defaults = NSUserDefaults::defaultsWithFile(file);
    std::map<std::string, std::int64_t> answers; // long enough to encode that the save runs on
    for (int i = 0; i < 20000; ++i) {
        answers.emplace(std::to_string(i), i);
    }
    defaults->setObject(PropertyList::integerDictionary(answers), "lastAnswers");
    defaults->setInteger(42, "totalCorrectCount");
    NSRunLoop::main().runOnce(); // hands the save to the background writer
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_FALSE(defaults->hasUnsavedChanges());
    auto reread = NSUserDefaults::defaultsWithFile(file);
    EXPECT_EQ(reread->integerForKey("totalCorrectCount"), 42);
    // The large dictionary is compared whole, so a partly written file would fail here.
    EXPECT_EQ(reread->objectForKey("lastAnswers"), PropertyList::integerDictionary(answers));
}

TEST_F(NSUserDefaultsTest, UnsavedChangesAreWrittenWhenReleased) {
    {
        auto defaults = NSUserDefaults::defaultsWithFile(file);
        defaults->setInteger(3, "marathonScore");
        defaults->removeObjectForKey("absent");
    }
    // Releasing the last reference wrote the change that was never synchronized.
    EXPECT_EQ(NSUserDefaults::defaultsWithFile(file)->integerForKey("marathonScore"), 3);
}

TEST_F(NSUserDefaultsTest, RemovedKeyStaysRemovedAfterRestart) {
    {
        auto defaults = NSUserDefaults::defaultsWithFile(file);
        defaults->setInteger(3, "a");
        defaults->setInteger(4, "b");
        ASSERT_TRUE(defaults->synchronize());
        // This removal is unsaved when the object is released, so release must write removals as
        // well as values.
        defaults->removeObjectForKey("a");
    }
    auto reread = NSUserDefaults::defaultsWithFile(file);
    EXPECT_FALSE(reread->objectForKey("a"));
    EXPECT_EQ(reread->integerForKey("b"), 4);
}

TEST_F(NSUserDefaultsTest, TerminationSignalSavesBeforeTheProcessEnds) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(file.parent_path());
        // The signal ends a child process, and the parent then reads the file the child left
        // behind.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The signal's default action, whatever the parent had (a script's background job
            // ignores SIGINT), and a guard that ends a child that would wait for ever.
            std::signal(signal, SIG_DFL);
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, signal);
            // Unblocks the signal in case it was blocked in the mask inherited from the parent.
            sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
            alarm(30);
            // The child changes a value and is interrupted before any run-loop turn ends.
            auto defaults = NSUserDefaults::defaultsWithFile(file);
            // The flush handler calls synchronize when a termination signal arrives.
            TerminationSignals::addFlushHandler([defaults] { defaults->synchronize(); });
            defaults->setInteger(signal, "lastSignal");
            // Sends the signal to itself while the change is still unsaved.
            kill(getpid(), signal);
            // Waits for delivery; after termination the loop is never left.
            for (;;) {
                pause();
            }
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must have ended by the signal itself, so after saving the handler let the
        // signal's default action end the process.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        // The value set just before the signal is on disk.
        EXPECT_EQ(NSUserDefaults::defaultsWithFile(file)->integerForKey("lastSignal"), signal);
    }
}

} // namespace
