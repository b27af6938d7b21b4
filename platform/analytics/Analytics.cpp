#include "platform/analytics/Analytics.h"

#include "platform/analytics/AnalyticsOutbox.h"
#include "platform/foundation/TerminationSignals.h"

#include <cstdlib>
#include <mutex>

namespace {

// Never destroyed: the exit and signal handlers below may run after static destructors have
// begun, and must still find the service and its writer intact.
struct Shared {
    std::mutex mutex;
    std::shared_ptr<Analytics> analytics;
};

Shared& shared() {
    static Shared* state = new Shared;
    return *state;
}

std::shared_ptr<Analytics> current() {
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    return state.analytics;
}

void flushShared() {
    if (auto analytics = current()) {
        analytics->flush();
    }
}

std::shared_ptr<Analytics> makeDefault() {
    static std::once_flag handlers;
    std::call_once(handlers, [] {
        std::atexit(flushShared);
        TerminationSignals::addFlushHandler(flushShared);
    });
    return std::make_shared<Analytics>(
        std::make_shared<AnalyticsOutbox>(AnalyticsOutbox::defaultPath()));
}

} // namespace

Analytics& Analytics::shared() {
    Shared& state = ::shared();
    std::lock_guard lock(state.mutex);
    if (!state.analytics) {
        state.analytics = makeDefault();
    }
    return *state.analytics;
}

void Analytics::setShared(std::shared_ptr<Analytics> analytics) {
    std::shared_ptr<Analytics> previous;
    {
        Shared& state = ::shared();
        std::lock_guard lock(state.mutex);
        previous = std::move(state.analytics);
        state.analytics = analytics ? std::move(analytics) : makeDefault();
    }
    // `previous` goes here, outside the lock: its destructor waits for its writer.
}

Analytics::Analytics(std::shared_ptr<ReportSink> sink)
    : sink_(std::move(sink)) {
}

Analytics::~Analytics() {
    sink_->flush();
}

void Analytics::activate(const AnalyticsConfiguration& configuration) {
    if (configuration_) {
        return;
    }
    configuration_ = configuration;
    for (const auto& report : held_) {
        sink_->send(report);
    }
    held_.clear();
}

void Analytics::reportUserProfile(const UserProfile& profile) {
    AnalyticsReport report;
    report.kind = AnalyticsReport::Kind::profile;
    report.time = NSDate::now();
    report.attributes = profile.attributes();
    submit(std::move(report));
}

void Analytics::reportEvent(std::string_view name) {
    AnalyticsReport report;
    report.time = NSDate::now();
    report.name = name;
    submit(std::move(report));
}

void Analytics::reportEvent(std::string_view name, const AnalyticsReport::Parameters& parameters) {
    AnalyticsReport report;
    report.time = NSDate::now();
    report.name = name;
    report.parameters = parameters;
    submit(std::move(report));
}

void Analytics::flush() {
    sink_->flush();
}

void Analytics::submit(AnalyticsReport report) {
    if (configuration_) {
        sink_->send(report);
        return;
    }
    if (held_.size() == heldReportLimit) {
        held_.pop_front();
    }
    held_.push_back(std::move(report));
}
