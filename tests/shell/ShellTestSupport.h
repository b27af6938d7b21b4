/*
 * Gives each screen test a fresh shared environment: SetUp installs a fake URL opener and an
 * Analytics object that reports into a recording sink as the shared instances, then writes back
 * every progress value in AppStats and turns off sign ordering. TearDown clears the two shared
 * pointers again. Tests read what was reported through events(), seed per-sign streaks by
 * catalogue position with setStreaks, and wrap a root controller in a navigation controller with
 * navigationWith.
 */
#pragma once

#include "BuildConfig.h"
#include "catalogue/AppData.h"
#include "catalogue/AppSettings.h"
#include "catalogue/AppStats.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsConfiguration.h"
#include "platform/analytics/RecordingReportSink.h"
#include "platform/backend/TestDriver.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewController.h"
#include "support/FakeURLOpener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Every screen test starts from an empty progress store and default settings, with no companion
// app installed and analytics recorded in memory.
class ShellTest : public testing::Test {
protected:
    // AppStats and AppSettings are process-wide, so each value an earlier test may have changed is
    // written back here rather than left as it was.
    void SetUp() override {
        opener = std::make_shared<FakeURLOpener>();
        URLOpener::setShared(opener);
        sink = std::make_shared<RecordingReportSink>();
        analytics = std::make_shared<Analytics>(sink);
        analytics->activate(*AnalyticsConfiguration::withAPIKey(vored::config::analyticsApiKey));
        Analytics::setShared(analytics);
        AppStats& stats = AppStats::shared();
        stats.setLastCorrectCount({});
        stats.setTotalCorrectCount(0);
        stats.setMarathonScore(0);
        stats.setFavorites({});
        AppSettings::shared().setOrderSigns(false);
    }

    void TearDown() override {
        // Only the shared opener and analytics are cleared here; progress is reset by the next
        // SetUp.
        Analytics::setShared(nullptr);
        URLOpener::setShared(nullptr);
    }

    // The names of the events reported so far, with their parameters as "key=value".
    std::vector<std::string> events() const {
        // Flushing first lets reports the analytics object still holds reach the sink before it is
        // read.
        analytics->flush();
        std::vector<std::string> names;
        for (const auto& report : sink->reports()) {
            // Only event reports count. An event "open" with parameters {screen: menu} becomes
            // "open screen=menu", with parameters in the map's iteration order.
            if (report.kind != AnalyticsReport::Kind::event) {
                continue;
            }
            std::string line = report.name;
            if (report.parameters) {
                for (const auto& [key, value] : *report.parameters) {
                    line += " " + key + "=" + value;
                }
            }
            names.push_back(line);
        }
        return names;
    }

    // Streaks for the given catalogue positions.
    static void setStreaks(const std::vector<std::pair<std::size_t, std::int64_t>>& streaks) {
        // The whole answer map is replaced, so signs not listed get no streak. For example, {{0,
        // 3}} gives the first catalogue sign a streak of 3. A position past the end makes at()
        // throw std::out_of_range, and with a repeated position the last streak wins.
        AppStats::AnswerMap map;
        const auto& signs = AppData::shared().signs;
        for (auto [index, streak] : streaks) {
            map[std::string(signs.at(index).id)] = streak;
        }
        AppStats::shared().setLastCorrectCount(std::move(map));
    }

    static std::shared_ptr<UINavigationController>
    navigationWith(const std::shared_ptr<UIViewController>& root) {
        auto navigation = std::make_shared<UINavigationController>(root);
        navigation->navigationBar()->setPrefersLargeTitles(true);
        return navigation;
    }

    std::shared_ptr<FakeURLOpener> opener;
    std::shared_ptr<RecordingReportSink> sink;
    std::shared_ptr<Analytics> analytics;
};
