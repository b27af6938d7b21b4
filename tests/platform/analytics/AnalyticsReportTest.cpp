#include "platform/analytics/AnalyticsReport.h"

#include "JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// 2026-01-01 00:00:00.250 UTC
constexpr NSDate reportTime(788918400.25);

AnalyticsReport event(std::string name, std::optional<AnalyticsReport::Parameters> parameters) {
    AnalyticsReport report;
    report.time = reportTime;
    report.name = std::move(name);
    report.parameters = std::move(parameters);
    return report;
}

TEST(AnalyticsReportTest, WritesEachKindAsOneLineOfExactText) {
    AnalyticsReport profile;
    profile.kind = AnalyticsReport::Kind::profile;
    profile.time = reportTime;
    profile.attributes = {ProfileAttributeUpdate::customNumber("font_size", 17),
                          ProfileAttributeUpdate::customBoolean("tavrix_installed", false),
                          ProfileAttributeUpdate::customNumber("scale", 1.5),
                          ProfileAttributeUpdate::customBoolean("olvemar_installed", true)};

    EXPECT_EQ(event("mistake", AnalyticsReport::Parameters{{"sign", "1.1"}}).jsonLine(),
              R"({"time":"2026-01-01T00:00:00.250Z","kind":"event","name":"mistake",)"
              R"("parameters":{"sign":"1.1"}})"
              "\n");
    EXPECT_EQ(event("show_settings", std::nullopt).jsonLine(),
              R"({"time":"2026-01-01T00:00:00.250Z","kind":"event","name":"show_settings"})"
              "\n");
    EXPECT_EQ(event("empty", AnalyticsReport::Parameters{}).jsonLine(),
              R"({"time":"2026-01-01T00:00:00.250Z","kind":"event","name":"empty",)"
              R"("parameters":{}})"
              "\n");
    EXPECT_EQ(profile.jsonLine(),
              R"({"time":"2026-01-01T00:00:00.250Z","kind":"profile","attributes":{)"
              R"("font_size":17,"tavrix_installed":false,"scale":1.5,"olvemar_installed":true}})"
              "\n");
}

TEST(AnalyticsReportTest, TimeIsUTCToTheMillisecond) {
    struct Case {
        double secondsSince1970;
        std::string_view text;
    };
    const Case cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {978307200, "2001-01-01T00:00:00.000Z"},
        {1709164799.9996, "2024-02-29T00:00:00.000Z"}, // rounds up across midnight
        {1709164799.0004, "2024-02-28T23:59:59.000Z"},
        {1709164799.123, "2024-02-28T23:59:59.123Z"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        AnalyticsReport report;
        report.time = NSDate::dateWithTimeIntervalSince1970(test.secondsSince1970);
        auto json = readJson(report.jsonLine());
        ASSERT_TRUE(json);
        EXPECT_EQ(json->object().at("time").string(), test.text);
    }
}

TEST(AnalyticsReportTest, AnyTextSurvivesAsValidJSON) {
    struct Case {
        std::string text;
        std::string readBack; // what a JSON reader gets back
    };
    const std::string replacement = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"plain", "plain"},
        {R"(quote " and backslash \)", R"(quote " and backslash \)"},
        {"line\nbreak\ttab\rreturn\b\f", "line\nbreak\ttab\rreturn\b\f"},
        {std::string("nul\0and\x01\x1f", 10), std::string("nul\0and\x01\x1f", 10)},
        {"знак 3.24 — «Ограничение»", "знак 3.24 — «Ограничение»"},
        {"emoji \xF0\x9F\x9A\x97 and \xE2\x80\xA8", "emoji \xF0\x9F\x9A\x97 and \xE2\x80\xA8"},
        {"bad \xFF byte", "bad " + replacement + " byte"},
        {"cut \xD0", "cut " + replacement},                             // truncated sequence
        {"overlong \xC0\xAF", "overlong " + replacement + replacement}, // "/" in two bytes
        {"surrogate \xED\xA0\x80", "surrogate " + replacement + replacement + replacement},
        {"past U+10FFFF \xF4\x90\x80\x80",
         "past U+10FFFF " + replacement + replacement + replacement + replacement},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.readBack);
        std::string line =
            event(test.text, AnalyticsReport::Parameters{{test.text, test.text}}).jsonLine();
        ASSERT_EQ(line.back(), '\n');
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line per report";
        auto json = readJson(line);
        ASSERT_TRUE(json) << line;
        EXPECT_EQ(json->object().at("name").string(), test.readBack);
        EXPECT_EQ(json->object().at("parameters").object().at(test.readBack).string(),
                  test.readBack);
    }
}

TEST(AnalyticsReportTest, NumbersThatJSONCannotHoldAreNull) {
    AnalyticsReport profile;
    profile.kind = AnalyticsReport::Kind::profile;
    profile.attributes = {
        ProfileAttributeUpdate::customNumber("nan", std::nan("")),
        ProfileAttributeUpdate::customNumber("infinite", std::numeric_limits<double>::infinity()),
        ProfileAttributeUpdate::customNumber("tiny", 1e-300),
        ProfileAttributeUpdate::customNumber("negative", -0.1),
    };
    auto json = readJson(profile.jsonLine());
    ASSERT_TRUE(json);
    const auto& attributes = json->object().at("attributes").object();
    EXPECT_TRUE(attributes.at("nan").isNull());
    EXPECT_TRUE(attributes.at("infinite").isNull());
    EXPECT_EQ(attributes.at("tiny").number(), 1e-300);
    EXPECT_EQ(attributes.at("negative").number(), -0.1);
}

} // namespace
