#include "platform/foundation/NSUserDefaults.h"

#include "platform/foundation/ApplicationIdentity.h"
#include "platform/foundation/BackgroundFileWriter.h"
#include "platform/foundation/Diagnostics.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/PropertyListCodec.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/foundation/XdgPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

std::filesystem::path NSUserDefaults::standardFilePath() {
    return XdgPaths::configHome() / ApplicationIdentity::current().name / "Preferences.plist";
}

std::shared_ptr<NSUserDefaults> NSUserDefaults::standardUserDefaults() {
    // Kept until the process ends; the exit and signal paths write what is left unsaved.
    static std::shared_ptr<NSUserDefaults>* standard = [] {
        auto* defaults = new std::shared_ptr<NSUserDefaults>(defaultsWithFile(standardFilePath()));
        std::atexit([] { (*standard)->synchronize(); });
        TerminationSignals::addFlushHandler([] { (*standard)->synchronize(); });
        return defaults;
    }();
    return *standard;
}

std::shared_ptr<NSUserDefaults> NSUserDefaults::defaultsWithFile(std::filesystem::path path) {
    return std::shared_ptr<NSUserDefaults>(new NSUserDefaults(std::move(path)));
}

NSUserDefaults::NSUserDefaults(std::filesystem::path path)
    : path_(std::move(path)) {
    load();
    writer_ = std::make_unique<BackgroundFileWriter>(
        path_, [this](const Result<>& result, std::uint64_t version) { report(result, version); });
}

NSUserDefaults::~NSUserDefaults() {
    synchronize();
}

void NSUserDefaults::load() {
    // What a killed run left half-written; a running writer's own file is locked and stays.
    FileIO::removeAbandonedTemporaries(path_);
    Result<std::string> read = FileIO::readFile(path_);
    if (!read) {
        if (read.code() == ENOENT) {
            return;
        }
        std::error_code ec;
        if (read.code() == EISDIR || read.code() == ENOTDIR ||
            !std::filesystem::exists(path_, ec)) {
            // Nothing we could set aside; saving will report its own failure.
            reportProblem(read.message() + "; starting with empty preferences");
            return;
        }
        setAside(read.message());
        return;
    }
    auto root = PropertyListCodec::decode(*read);
    if (!root || !root->isDictionary()) {
        setAside(root ? "the top-level value is not a dictionary" : root.message());
        return;
    }
    values_ = *root->dictionaryValue();
}

void NSUserDefaults::setAside(std::string_view reason) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::filesystem::path aside = path_.string() + ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
        aside = path_.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        reportProblem("cannot read preferences " + path_.string() + " (" + std::string(reason) +
                      ") nor move it aside (" + ec.message() +
                      "); starting with empty preferences");
        return;
    }
    reportProblem("cannot read preferences " + path_.string() + " (" + std::string(reason) +
                  "); moved it to " + aside.string() + " and started with empty preferences");
}

std::optional<PropertyList> NSUserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void NSUserDefaults::setObject(PropertyList value, std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    changed();
}

void NSUserDefaults::setInteger(std::int64_t value, std::string_view key) {
    setObject(PropertyList::integer(value), key);
}

void NSUserDefaults::setBool(bool value, std::string_view key) {
    setObject(PropertyList::boolean(value), key);
}

void NSUserDefaults::setDouble(double value, std::string_view key) {
    setObject(PropertyList::real(value), key);
}

void NSUserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        changed();
    }
}

std::int64_t NSUserDefaults::integerForKey(std::string_view key) const {
    auto value = objectForKey(key);
    return value ? value->asInteger().value_or(0) : 0;
}

bool NSUserDefaults::boolForKey(std::string_view key) const {
    auto value = objectForKey(key);
    return value ? value->asBool().value_or(false) : false;
}

double NSUserDefaults::doubleForKey(std::string_view key) const {
    auto value = objectForKey(key);
    return value ? value->asDouble().value_or(0.0) : 0.0;
}

std::optional<std::string> NSUserDefaults::stringForKey(std::string_view key) const {
    auto value = objectForKey(key);
    if (!value || !value->isString()) {
        return std::nullopt;
    }
    return *value->stringValue();
}

std::optional<NSDate> NSUserDefaults::dateForKey(std::string_view key) const {
    auto value = objectForKey(key);
    return value ? value->asDate() : std::nullopt;
}

PropertyList::Dictionary NSUserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    return values_;
}

void NSUserDefaults::changed() {
    ++version_;
    if (saveScheduled_) {
        return;
    }
    saveScheduled_ = true;
    NSRunLoop& loop = NSRunLoop::main();
    std::weak_ptr<NSUserDefaults> weak = weak_from_this();
    auto save = [weak] {
        if (auto self = weak.lock()) {
            self->saveAtTurnEnd();
        }
    };
    if (loop.isMainThread()) {
        loop.performAtTurnEnd(std::move(save));
    } else {
        loop.perform([&loop, save = std::move(save)] { loop.performAtTurnEnd(save); });
    }
}

void NSUserDefaults::saveAtTurnEnd() {
    PropertyList::Dictionary snapshot;
    std::uint64_t version = 0;
    {
        std::lock_guard lock(mutex_);
        saveScheduled_ = false;
        if (version_ == submittedVersion_) {
            return;
        }
        // Values are immutable and share their contents, so this copies only the top level;
        // the writer's thread encodes it.
        snapshot = values_;
        version = submittedVersion_ = version_;
    }
    writer_->submit(
        [snapshot = std::move(snapshot)] { return PropertyListCodec::encode(snapshot); }, version);
}

bool NSUserDefaults::synchronize() {
    std::string bytes;
    std::uint64_t version = 0;
    {
        std::lock_guard lock(mutex_);
        if (version_ == savedVersion_) {
            return true;
        }
        bytes = PropertyListCodec::encode(values_);
        version = submittedVersion_ = version_;
    }
    return writer_->writeNow(bytes, version).ok();
}

void NSUserDefaults::waitForPendingSaves() {
    writer_->waitUntilIdle();
}

bool NSUserDefaults::hasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return version_ != savedVersion_;
}

void NSUserDefaults::report(const Result<>& result, std::uint64_t version) {
    if (result) {
        std::uint64_t saved = savedVersion_.load();
        while (saved < version && !savedVersion_.compare_exchange_weak(saved, version)) {
        }
        if (failureReported_.exchange(false)) {
            reportProblem("preferences saved again to " + path_.string());
        }
        return;
    }
    if (!failureReported_.exchange(true)) {
        reportProblem("cannot save preferences (" + result.message() +
                      "); they are kept in memory and saved again at the next change");
    }
}
