#include "platform/foundation/NSUserDefaults.h"

#include "platform/foundation/ApplicationIdentity.h"
#include "platform/foundation/BackgroundFileWriter.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/PropertyListCodec.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/foundation/XdgPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

const char* programName() {
    return ApplicationIdentity::current().name.c_str();
}

} // namespace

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
    Result<std::string> read = FileIO::readFile(path_);
    if (!read) {
        if (read.code() == ENOENT) {
            return;
        }
        std::error_code ec;
        if (read.code() == EISDIR || read.code() == ENOTDIR ||
            !std::filesystem::exists(path_, ec)) {
            // Nothing we could set aside; saving will report its own failure.
            std::fprintf(stderr, "%s: %s; starting with empty preferences\n", programName(),
                         read.message().c_str());
            return;
        }
        setAside(read.message());
        return;
    }
    std::string error;
    auto root = PropertyListCodec::decode(*read, &error);
    if (!root || !root->isDictionary()) {
        setAside(root ? "the top-level value is not a dictionary" : error);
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
        std::fprintf(stderr,
                     "%s: cannot read preferences %s (%.*s) nor move it aside (%s); starting "
                     "with empty preferences\n",
                     programName(), path_.c_str(), static_cast<int>(reason.size()), reason.data(),
                     ec.message().c_str());
        return;
    }
    std::fprintf(stderr,
                 "%s: cannot read preferences %s (%.*s); moved it to %s and started with "
                 "empty preferences\n",
                 programName(), path_.c_str(), static_cast<int>(reason.size()), reason.data(),
                 aside.c_str());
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
            std::fprintf(stderr, "%s: preferences saved again to %s\n", programName(),
                         path_.c_str());
        }
        return;
    }
    if (!failureReported_.exchange(true)) {
        std::fprintf(stderr,
                     "%s: cannot save preferences (%s); they are kept in memory and saved again "
                     "at the next change\n",
                     programName(), result.message().c_str());
    }
}
