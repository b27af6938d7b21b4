#include "services/AppMetrics.h"

#include "BuildConfig.h"
#include "catalogue/AppSettings.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingReportSink.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/URLOpener.h"
#include "support/VirtualTime.h"
#include "support/XdgSandbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

// Answers can-open queries from a set of schemes and remembers every URL it was asked about.
class QueryRecordingOpener final : public URLOpener {
public:
    explicit QueryRecordingOpener(std::set<std::string> schemes)
        : schemes_(std::move(schemes)) {}

    bool canOpenURL(const NSURL& url) override {
        queries.push_back(url.absoluteString());
        return schemes_.contains(std::string(url.scheme()));
    }
    bool openURL(const NSURL&) override { return false; }

    std::vector<std::string> queries;

private:
    std::set<std::string> schemes_;
};

using Attributes = std::vector<ProfileAttributeUpdate>;

Attributes launchProfile(double fontSize, bool tavrix, bool olvemar, bool quillon) {
    return {ProfileAttributeUpdate::customNumber("font_size", fontSize),
            ProfileAttributeUpdate::customBoolean("tavrix_installed", tavrix),
            ProfileAttributeUpdate::customBoolean("olvemar_installed", olvemar),
            ProfileAttributeUpdate::customBoolean("quillon_installed", quillon)};
}

class AppMetricsTest : public testing::Test {
protected:
    void SetUp() override {
        install(std::make_shared<QueryRecordingOpener>(std::set<std::string>{}));
    }

    void TearDown() override {
        Analytics::setShared(nullptr);
        URLOpener::setShared(nullptr);
    }

    // A fresh, not yet activated service over a recording sink, and the given opener.
    void install(std::shared_ptr<QueryRecordingOpener> newOpener) {
        opener = std::move(newOpener);
        URLOpener::setShared(opener);
        sink = std::make_shared<RecordingReportSink>();
        analytics = std::make_shared<Analytics>(sink);
        Analytics::setShared(analytics);
    }

    VirtualTime time;
    std::shared_ptr<QueryRecordingOpener> opener;
    std::shared_ptr<RecordingReportSink> sink;
    std::shared_ptr<Analytics> analytics;
};

// Declared first: it relies on the settings store never having been changed in this process.
TEST_F(AppMetricsTest, LaunchOnAFreshInstallWithoutCompanionApps) {
    ASSERT_EQ(AppSettings::shared().fontSize(), 17);
    AppMetrics::shared().activateAnalytics();

    ASSERT_TRUE(analytics->isActivated());
    EXPECT_EQ(analytics->configuration()->apiKey(), vored::config::analyticsApiKey);
    auto reports = sink->reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, AnalyticsReport::Kind::profile);
    EXPECT_EQ(reports[0].attributes, launchProfile(17, false, false, false));
    EXPECT_EQ(opener->queries,
              (std::vector<std::string>{"kovrel52.Tavrix://", "kovrel52.Olvemar://",
                                        "kovrel52.Quillon://"}));
}

TEST_F(AppMetricsTest, LaunchProfileTellsEachCompanionAppApart) {
    struct Case {
        std::set<std::string> schemes;
        Attributes profile;
    };
    const Case cases[] = {
        {{"kovrel52.Tavrix"}, launchProfile(21, true, false, false)},
        {{"kovrel52.Olvemar"}, launchProfile(21, false, true, false)},
        {{"kovrel52.Quillon"}, launchProfile(21, false, false, true)},
        {{"kovrel52.Tavrix", "kovrel52.Olvemar", "kovrel52.Quillon"},
         launchProfile(21, true, true, true)},
    };
    AppSettings::shared().setFontSize(21);
    for (const auto& test : cases) {
        SCOPED_TRACE(*test.schemes.begin());
        install(std::make_shared<QueryRecordingOpener>(test.schemes));
        AppMetrics::shared().activateAnalytics();
        auto reports = sink->reports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].attributes, test.profile);
        EXPECT_EQ(opener->queries.size(), 3u) << "each app is asked about once";
    }
    AppSettings::shared().setFontSize(17);
}

TEST_F(AppMetricsTest, ARefusedKeyStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(AppMetrics::shared().activateAnalytics("7e0c3b94-2fd8-4a61-b0e7-c83d2f6a9e1"),
                 "Fatal error.*refused the API key");
    EXPECT_DEATH(AppMetrics::shared().activateAnalytics(""), "Fatal error");
}

TEST_F(AppMetricsTest, FontSizeIsReportedAsAProfileOfOneAttribute) {
    AppMetrics::shared().activateAnalytics();
    sink->clear();
    AppMetrics::shared().setFontSizeAttribute(19.5);

    auto reports = sink->reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, AnalyticsReport::Kind::profile);
    EXPECT_EQ(reports[0].attributes,
              (Attributes{ProfileAttributeUpdate::customNumber("font_size", 19.5)}));
}

TEST_F(AppMetricsTest, EachNamedEventHasItsExactNameKeyAndValue) {
    using Parameters = AnalyticsReport::Parameters;
    struct Case {
        std::function<void(AppMetrics&)> report;
        std::string name;
        std::optional<Parameters> parameters;
    };
    const Case cases[] = {
        {[](AppMetrics& m) { m.reportStartQuiz("marathon"); }, "start_quiz",
         Parameters{{"type", "marathon"}}},
        {[](AppMetrics& m) { m.reportMistake("1.1"); }, "mistake", Parameters{{"sign", "1.1"}}},
        {[](AppMetrics& m) { m.reportOpenRules("link"); }, "open_rules",
         Parameters{{"terget", "link"}}},
        {[](AppMetrics& m) { m.reportOpenTavrix("store"); }, "open_tavrix",
         Parameters{{"terget", "store"}}},
        {[](AppMetrics& m) { m.reportReview("write"); }, "review", Parameters{{"state", "write"}}},
        {[](AppMetrics& m) { m.reportTavrixTip("install"); }, "tavrix_tip",
         Parameters{{"state", "install"}}},
        {[](AppMetrics& m) { m.reportOlvemarTip("show"); }, "olvemar_tip",
         Parameters{{"state", "show"}}},
        {[](AppMetrics& m) { m.reportShowSettings(); }, "show_settings", std::nullopt},
        {[](AppMetrics& m) { m.reportTrashStats(); }, "trash_stats", std::nullopt},
        {[](AppMetrics& m) { m.reportEvent("any_event", "any_key", "знак"); }, "any_event",
         Parameters{{"any_key", "знак"}}},
    };
    AppMetrics::shared().activateAnalytics();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        sink->clear();
        test.report(AppMetrics::shared());
        auto reports = sink->reports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].kind, AnalyticsReport::Kind::event);
        EXPECT_EQ(reports[0].name, test.name);
        EXPECT_EQ(reports[0].parameters, test.parameters);
    }
}

TEST_F(AppMetricsTest, ASessionLandsInTheOutboxAsJSONLines) {
    XdgSandbox sandbox;
    opener = std::make_shared<QueryRecordingOpener>(std::set<std::string>{"kovrel52.Olvemar"});
    URLOpener::setShared(opener);
    Analytics::setShared(nullptr); // the real service, over the sandbox's outbox

    AppMetrics& metrics = AppMetrics::shared();
    metrics.reportStartQuiz("topic"); // before activation: held, then written
    time.clock().advance(1.5);
    metrics.activateAnalytics();
    time.clock().advance(0.25);
    metrics.reportMistake("3.24");
    metrics.reportShowSettings();
    metrics.setFontSizeAttribute(23);
    Analytics::shared().flush();

    std::ifstream file(sandbox.dataHome() / "vored/analytics/outbox.jsonl");
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(),
              R"({"time":"2026-01-01T00:00:00.000Z","kind":"event","name":"start_quiz",)"
              R"("parameters":{"type":"topic"}})"
              "\n"
              R"({"time":"2026-01-01T00:00:01.500Z","kind":"profile","attributes":{)"
              R"("font_size":17,"tavrix_installed":false,"olvemar_installed":true,)"
              R"("quillon_installed":false}})"
              "\n"
              R"({"time":"2026-01-01T00:00:01.750Z","kind":"event","name":"mistake",)"
              R"("parameters":{"sign":"3.24"}})"
              "\n"
              R"({"time":"2026-01-01T00:00:01.750Z","kind":"event","name":"show_settings"})"
              "\n"
              R"({"time":"2026-01-01T00:00:01.750Z","kind":"profile","attributes":{)"
              R"("font_size":23}})"
              "\n");
}

} // namespace
