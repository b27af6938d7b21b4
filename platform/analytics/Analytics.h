#pragma once

#include "platform/analytics/AnalyticsConfiguration.h"
#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/ReportSink.h"
#include "platform/analytics/UserProfile.h"

#include <deque>
#include <memory>
#include <optional>
#include <string_view>

// The analytics service. Reports are made without waiting and without a result; those made
// before activation are held and handed on, in order, once the service is activated.
// Main thread only, except flush().
class Analytics {
public:
    // The process-wide service. By default it records to the file outbox
    // (AnalyticsOutbox::defaultPath()); it is never destroyed, and what it has queued is written
    // when the process exits normally or is asked to end by SIGINT or SIGTERM.
    static Analytics& shared();
    // Replaces the process-wide service (tests install one over a RecordingReportSink); null
    // goes back to a fresh one over the file outbox.
    static void setShared(std::shared_ptr<Analytics> analytics);

    explicit Analytics(std::shared_ptr<ReportSink> sink);
    ~Analytics(); // flushes the sink
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // A second activation is ignored: the first configuration stays.
    void activate(const AnalyticsConfiguration& configuration);
    bool isActivated() const { return configuration_.has_value(); }
    const std::optional<AnalyticsConfiguration>& configuration() const { return configuration_; }

    void reportUserProfile(const UserProfile& profile);
    void reportEvent(std::string_view name);
    void reportEvent(std::string_view name, const AnalyticsReport::Parameters& parameters);

    // Returns once every report handed to the sink is stored. Safe from any thread.
    void flush();

    // Reports held before activation are limited to this many; the oldest go first.
    static constexpr std::size_t heldReportLimit = 10000;

private:
    void submit(AnalyticsReport report);

    const std::shared_ptr<ReportSink> sink_;
    std::optional<AnalyticsConfiguration> configuration_;
    std::deque<AnalyticsReport> held_;
};
