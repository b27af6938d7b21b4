#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingReportSink.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

class AnalyticsTest : public testing::Test {
protected:
    VirtualTime time;
    std::shared_ptr<RecordingReportSink> sink = std::make_shared<RecordingReportSink>();
    Analytics analytics{sink};

    static AnalyticsConfiguration configuration() {
        return *AnalyticsConfiguration::withAPIKey("7e0c3b94-2fd8-4a61-b0e7-c83d2f6a9e15");
    }
};

TEST_F(AnalyticsTest, HoldsReportsUntilActivationThenHandsThemOnInOrder) {
    NSDate first = NSDate::now();
    analytics.reportEvent("start_quiz", {{"type", "topic"}});
    time.clock().advance(2);
    analytics.reportEvent("show_settings");
    EXPECT_TRUE(sink->reports().empty());
    EXPECT_FALSE(analytics.isActivated());

    time.clock().advance(3);
    analytics.activate(configuration());
    analytics.reportEvent("trash_stats");

    auto reports = sink->reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].name, "start_quiz");
    EXPECT_EQ(reports[0].time, first) << "a held report keeps the time it was made";
    EXPECT_EQ(reports[1].name, "show_settings");
    EXPECT_EQ(reports[1].time, first.dateByAddingTimeInterval(2));
    EXPECT_EQ(reports[2].name, "trash_stats");
    EXPECT_EQ(reports[2].time, first.dateByAddingTimeInterval(5));
}

TEST_F(AnalyticsTest, EventsKeepTheirMapOrHaveNone) {
    analytics.activate(configuration());
    analytics.reportEvent("mistake", {{"sign", "1.1"}});
    analytics.reportEvent("show_settings");
    analytics.reportEvent("empty_map", {});

    auto reports = sink->reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].kind, AnalyticsReport::Kind::event);
    EXPECT_EQ(reports[0].parameters, (AnalyticsReport::Parameters{{"sign", "1.1"}}));
    EXPECT_FALSE(reports[1].parameters.has_value());
    ASSERT_TRUE(reports[2].parameters.has_value());
    EXPECT_TRUE(reports[2].parameters->empty());
}

TEST_F(AnalyticsTest, ProfileCarriesItsAttributesInTheOrderApplied) {
    analytics.activate(configuration());
    UserProfile profile;
    profile.apply(ProfileAttributeUpdate::customNumber("font_size", 17));
    profile.apply({ProfileAttributeUpdate::customBoolean("b", true),
                   ProfileAttributeUpdate::customBoolean("a", false),
                   ProfileAttributeUpdate::customNumber("font_size", 19)});
    analytics.reportUserProfile(profile);

    auto reports = sink->reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, AnalyticsReport::Kind::profile);
    EXPECT_EQ(reports[0].attributes,
              (std::vector{ProfileAttributeUpdate::customNumber("font_size", 19),
                           ProfileAttributeUpdate::customBoolean("b", true),
                           ProfileAttributeUpdate::customBoolean("a", false)}));
}

TEST_F(AnalyticsTest, ASecondActivationKeepsTheFirstConfiguration) {
    analytics.activate(configuration());
    analytics.reportEvent("one");
    analytics.activate(*AnalyticsConfiguration::withAPIKey("00000000-0000-0000-0000-000000000000"));
    analytics.reportEvent("two");

    EXPECT_EQ(analytics.configuration()->apiKey(), configuration().apiKey());
    EXPECT_EQ(sink->reports().size(), 2u) << "nothing is handed on twice";
}

TEST_F(AnalyticsTest, HeldReportsAreBounded) {
    for (std::size_t i = 0; i < Analytics::heldReportLimit + 5; ++i) {
        analytics.reportEvent("event", {{"index", std::to_string(i)}});
    }
    analytics.activate(configuration());

    auto reports = sink->reports();
    ASSERT_EQ(reports.size(), Analytics::heldReportLimit);
    EXPECT_EQ(reports.front().parameters->at("index"), "5") << "the oldest go first";
    EXPECT_EQ(reports.back().parameters->at("index"),
              std::to_string(Analytics::heldReportLimit + 4));
}

} // namespace
