#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Result.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class BackgroundFileWriter;

// The user's preferences: property-list values under text keys, kept in memory and saved as an
// XML property list.
//
// Saving is coalesced: a change asks the main run loop to save at the end of the current turn,
// where a snapshot of the values (which share their contents, so only the top level is copied)
// goes to a background writer that encodes it and replaces the file atomically (fsync, rename).
// The main thread never waits for the disk. Pending changes are also written when the object
// goes away, at exit, and on SIGINT or SIGTERM (standard defaults).
//
// Loading first removes the temporary files that a killed earlier run left beside the file
// (FileIO::removeAbandonedTemporaries). A missing file gives empty defaults. A file that cannot be
// read or parsed also gives empty defaults; it is renamed aside to "<name>.corrupt-<UTC time>" and
// one line on stderr says so, so that nothing is silently lost.
//
// A failed save (read-only or full disk) keeps every value in memory, is reported once on
// stderr, and is tried again at the next change and at exit.
//
// Use from the main thread; the exit and signal paths lock what they read.
class NSUserDefaults : public std::enable_shared_from_this<NSUserDefaults> {
public:
    // Over $XDG_CONFIG_HOME/<application name>/Preferences.plist, created on first use and kept for
    // the life of the process.
    static std::shared_ptr<NSUserDefaults> standardUserDefaults();
    static std::filesystem::path standardFilePath();
    // Over any file, loaded at once (tests, tools).
    static std::shared_ptr<NSUserDefaults> defaultsWithFile(std::filesystem::path path);

    ~NSUserDefaults();
    NSUserDefaults(const NSUserDefaults&) = delete;
    NSUserDefaults& operator=(const NSUserDefaults&) = delete;

    std::optional<PropertyList> objectForKey(std::string_view key) const;
    void setObject(PropertyList value, std::string_view key);
    void setInteger(std::int64_t value, std::string_view key);
    void setBool(bool value, std::string_view key);
    void setDouble(double value, std::string_view key);
    void removeObjectForKey(std::string_view key);

    // Typed reads with the platform's fallbacks: 0, false, 0.0 or nothing when the key is
    // missing or its value does not convert (PropertyList's as… rules).
    std::int64_t integerForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<NSDate> dateForKey(std::string_view key) const;

    PropertyList::Dictionary dictionaryRepresentation() const;

    // Writes unsaved changes now and waits for the disk. False when the write failed.
    bool synchronize();
    // Waits until a save handed to the background writer has finished.
    void waitForPendingSaves();
    bool hasUnsavedChanges() const;
    const std::filesystem::path& filePath() const { return path_; }

private:
    explicit NSUserDefaults(std::filesystem::path path);

    void load();
    void setAside(std::string_view reason);
    void changed(); // under mutex_
    void saveAtTurnEnd();
    void report(const Result<>& result, std::uint64_t version);

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    PropertyList::Dictionary values_;
    std::uint64_t version_ = 0;          // bumped by every change
    std::uint64_t submittedVersion_ = 0; // last version handed to the writer
    std::atomic<std::uint64_t> savedVersion_{0};
    bool saveScheduled_ = false;
    std::atomic<bool> failureReported_{false};
    std::unique_ptr<BackgroundFileWriter> writer_; // last: stopped first
};
