#pragma once

struct AnalyticsReport;

// Where the analytics service hands its reports once it is activated.
class ReportSink {
public:
    virtual ~ReportSink() = default;

    // Called on the main thread; must not wait for the disk or the network.
    virtual void send(const AnalyticsReport& report) = 0;
    // Returns once everything sent so far is stored (or has failed). Safe from any thread.
    virtual void flush() {}
};
