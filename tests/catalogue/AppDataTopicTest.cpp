#include "catalogue/AppData.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <latch>
#include <string_view>
#include <thread>

namespace {

TEST(AppDataTopicTest, FirstNumberPicksTheTopic) {
    const struct {
        std::string_view id;
        std::int64_t index;
        std::string_view title;
    } rows[] = {
        {"1.1", 1, "Предупреждающие знаки"},
        {"1.10", 1, "Предупреждающие знаки"},
        {"2.3.1", 2, "Vored приоритета"},
        {"3.24", 3, "Запрещающие знаки"},
        {"4.8.2", 4, "Предписывающие знаки"},
        {"5.7.1", 5, "Vored особых предписаний"},
        {"6.22", 6, "Информационные знаки"},
        {"7.21", 7, "Vored сервиса"},
        {"8.4.3.1", 8, "Vored дополнительной информации"},
        {"8", 8, "Vored дополнительной информации"}, // no "." at all: the whole text
        {"+3.1", 3, "Запрещающие знаки"},
        {"0003.1", 3, "Запрещающие знаки"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(topicForSignId(row.id), (Topic{row.index, row.title})) << row.id;
    }
}

class AppDataTopicDeathTest : public testing::TestWithParam<std::string_view> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A whole number outside 1 to 8: the fatal error naming the file and line.
using AppDataTopicFatalDeathTest = AppDataTopicDeathTest;
TEST_P(AppDataTopicFatalDeathTest, EndsWithFatalError) {
    EXPECT_EXIT(topicForSignId(GetParam()), testing::KilledBySignal(SIGABRT),
                "Fatal error.*Vored/AppData.*1554");
}
INSTANTIATE_TEST_SUITE_P(OutOfRange, AppDataTopicFatalDeathTest,
                         testing::Values("9.1", "0.1", "-1.1", "-0.1", "9223372036854775807.1",
                                         "-9223372036854775808.1"));

// Not a whole number at all: the program stops at once and says nothing.
using AppDataTopicSilentDeathTest = AppDataTopicDeathTest;
TEST_P(AppDataTopicSilentDeathTest, StopsWithoutMessage) {
    EXPECT_EXIT(topicForSignId(GetParam()), testing::KilledBySignal(SIGABRT), "^$");
}
INSTANTIATE_TEST_SUITE_P(NotANumber, AppDataTopicSilentDeathTest,
                         testing::Values("x.1", ".1", "", "99999999999999999999.1",
                                         "9223372036854775808.1", "-9223372036854775809.1", "1x.1",
                                         " 1.1", "+-1.1", "+.1", "-.1", "١.1"));

// Two threads ask for the shared instance at the same moment.
bool bothThreadsSeeOneInstance() {
    std::latch start(2);
    const AppData* seen[2] = {nullptr, nullptr};
    auto ask = [&](int slot) {
        start.arrive_and_wait();
        seen[slot] = &AppData::shared();
    };
    std::thread first(ask, 0);
    std::thread second(ask, 1);
    first.join();
    second.join();
    return seen[0] != nullptr && seen[0] == seen[1] && seen[0]->signs.size() == 186 &&
           seen[0] == &AppData::shared();
}

TEST(AppDataSharedDeathTest, TwoThreadsAskingAtOnceGetTheSameInstance) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process, so that this really is the first use of the shared instance.
    EXPECT_EXIT(std::exit(bothThreadsSeeOneInstance() ? 0 : 1), testing::ExitedWithCode(0), "");
}

} // namespace
