#include "platform/analytics/RecordingReportSink.h"

void RecordingReportSink::send(const AnalyticsReport& report) {
    std::lock_guard lock(mutex_);
    reports_.push_back(report);
}

std::vector<AnalyticsReport> RecordingReportSink::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

void RecordingReportSink::clear() {
    std::lock_guard lock(mutex_);
    reports_.clear();
}
