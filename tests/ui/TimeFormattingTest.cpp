#include "ui/TimeFormatting.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(TimeFormattingTest, MinutesAndWholeSeconds) {
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},   {10, "00:10"},    {9.99, "00:09"},    {59.5, "00:59"}, {60, "01:00"},
        {600, "10:00"}, {6000, "100:00"}, {119.999, "01:59"}, {3599, "59:59"}, {0.4, "00:00"},
    };
    for (auto [seconds, text] : cases) {
        EXPECT_EQ(formatMinutesSeconds(seconds), text) << seconds;
    }
}

TEST(TimeFormattingTest, ValuesNoCallerPassesStayDefined) {
    EXPECT_EQ(formatMinutesSeconds(-5), "00:00");
    EXPECT_EQ(formatMinutesSeconds(std::numeric_limits<double>::quiet_NaN()), "00:00");
    EXPECT_EQ(formatMinutesSeconds(std::numeric_limits<double>::infinity()), "00:00");
}

} // namespace
