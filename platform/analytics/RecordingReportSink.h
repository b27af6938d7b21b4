#pragma once

#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/ReportSink.h"

#include <mutex>
#include <vector>

// Keeps every report it is sent, in order, so that tests can check each one exactly.
class RecordingReportSink final : public ReportSink {
public:
    void send(const AnalyticsReport& report) override;

    std::vector<AnalyticsReport> reports() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<AnalyticsReport> reports_;
};
