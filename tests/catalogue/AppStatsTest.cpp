#include "catalogue/AppStats.h"
#include "catalogue/AppData.h"
#include "platform/foundation/NSUserDefaults.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class AppStatsTest : public ::testing::Test {
protected:
    TemporaryDirectory folder;
    std::filesystem::path file = folder / "Preferences.plist";
    std::shared_ptr<NSUserDefaults> defaults = NSUserDefaults::defaultsWithFile(file);

    const std::vector<Sign>& signs = AppData::shared().signs;
    std::string first = std::string(signs.at(0).id);
    std::string second = std::string(signs.at(1).id);
    std::string third = std::string(signs.at(2).id);

    std::shared_ptr<NSUserDefaults> relaunch() {
        EXPECT_TRUE(defaults->synchronize());
        defaults = NSUserDefaults::defaultsWithFile(file);
        return defaults;
    }

    // What the answer recorder does for one answer.
    static void answer(AppStats& stats, const std::string& id, bool right) {
        auto answers = stats.lastCorrectCount();
        if (right) {
            stats.setTotalCorrectCount(stats.totalCorrectCount() + 1);
            auto entry = answers.find(id);
            answers[id] = (entry == answers.end() ? 0 : entry->second) + 1;
        } else {
            answers[id] = 0;
        }
        stats.setLastCorrectCount(std::move(answers));
    }
};

TEST_F(AppStatsTest, FreshInstallIsEmptyAndWritesNothing) {
    AppStats stats(defaults);
    EXPECT_EQ(stats.correctCount(), 0);
    EXPECT_EQ(stats.mistakesCount(), 0);
    EXPECT_TRUE(stats.lastCorrectCount().empty());
    EXPECT_EQ(stats.totalCorrectCount(), 0);
    EXPECT_EQ(stats.marathonScore(), 0);
    EXPECT_TRUE(stats.favorites().empty());
    EXPECT_TRUE(defaults->dictionaryRepresentation().empty());
}

TEST_F(AppStatsTest, StreakRisesDropsToZeroAndStartsAgain) {
    AppStats stats(defaults);
    answer(stats, first, true);
    EXPECT_EQ(stats.lastCorrectCount().at(first), 1);
    EXPECT_EQ(stats.correctCount(), 1);
    EXPECT_EQ(stats.totalCorrectCount(), 1);

    answer(stats, first, true);
    answer(stats, first, true);
    answer(stats, second, false);
    EXPECT_EQ(stats.lastCorrectCount().at(first), 3);
    EXPECT_EQ(stats.correctCount(), 1);
    EXPECT_EQ(stats.mistakesCount(), 1);

    answer(stats, first, false);
    EXPECT_EQ(stats.lastCorrectCount().at(first), 0);
    EXPECT_EQ(stats.correctCount(), 0);
    EXPECT_EQ(stats.mistakesCount(), 2);

    answer(stats, first, true);
    EXPECT_EQ(stats.lastCorrectCount().at(first), 1);
    EXPECT_EQ(stats.correctCount(), 1);
    EXPECT_EQ(stats.mistakesCount(), 1);
    EXPECT_EQ(stats.totalCorrectCount(), 4);

    // Written through in the stored forms.
    EXPECT_EQ(defaults->objectForKey("lastAnswers"),
              PropertyList::integerDictionary(AppStats::AnswerMap{{first, 1}, {second, 0}}));
    EXPECT_EQ(defaults->objectForKey("totalCorrectCount"), PropertyList::integer(4));
}

TEST_F(AppStatsTest, AnswerMapWithOneEntryOfAnotherKindReadsAsEmpty) {
    struct Case {
        const char* label;
        PropertyList stored;
        std::size_t entries;
    };
    const Case cases[] = {
        {"text value",
         PropertyList::dictionary(
             {{first, PropertyList::integer(2)}, {second, PropertyList::string("1")}}),
         0},
        {"boolean value",
         PropertyList::dictionary(
             {{first, PropertyList::integer(2)}, {second, PropertyList::boolean(true)}}),
         0},
        {"not a dictionary", PropertyList::stringArray({first}), 0},
        {"whole real", PropertyList::dictionary({{first, PropertyList::real(2)}}), 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        defaults->setObject(test.stored, "lastAnswers");
        AppStats stats(relaunch());
        EXPECT_EQ(stats.lastCorrectCount().size(), test.entries);
        EXPECT_EQ(stats.correctCount(), static_cast<std::int64_t>(test.entries));
        EXPECT_EQ(stats.mistakesCount(), 0);
        EXPECT_EQ(defaults->objectForKey("lastAnswers"), test.stored); // left as it was
    }
}

TEST_F(AppStatsTest, IdsOutsideTheCatalogueAreKeptButNotCounted) {
    defaults->setObject(PropertyList::integerDictionary(
                            AppStats::AnswerMap{{"99.1", 5}, {"0.0", 0}, {first, 2}, {second, -1}}),
                        "lastAnswers");
    AppStats stats(relaunch());
    EXPECT_EQ(stats.correctCount(), 1);
    EXPECT_EQ(stats.mistakesCount(), 0); // a negative entry counts nowhere

    answer(stats, third, false);
    EXPECT_EQ(stats.mistakesCount(), 1);
    auto written = defaults->objectForKey("lastAnswers");
    ASSERT_TRUE(written && written->dictionaryValue());
    EXPECT_EQ(written->dictionaryValue()->at("99.1"), PropertyList::integer(5));
    EXPECT_EQ(written->dictionaryValue()->at("0.0"), PropertyList::integer(0));
}

TEST_F(AppStatsTest, ResetClearsProgressButKeepsFavorites) {
    {
        AppStats stats(defaults);
        answer(stats, first, true);
        answer(stats, second, false);
        stats.setMarathonScore(12);
        stats.setFavorites({first, second});
    }
    AppStats stats(relaunch());
    EXPECT_EQ(stats.correctCount(), 1);
    EXPECT_EQ(stats.mistakesCount(), 1);

    stats.setLastCorrectCount({});
    stats.setTotalCorrectCount(0);
    stats.setMarathonScore(0);
    EXPECT_EQ(stats.correctCount(), 0);
    EXPECT_EQ(stats.mistakesCount(), 0);
    EXPECT_EQ(stats.favorites(), (std::vector<std::string>{first, second}));

    AppStats relaunched(relaunch());
    EXPECT_EQ(defaults->objectForKey("lastAnswers"), PropertyList::dictionary({}));
    EXPECT_EQ(defaults->objectForKey("totalCorrectCount"), PropertyList::integer(0));
    EXPECT_EQ(defaults->objectForKey("marathonScore"), PropertyList::integer(0));
    EXPECT_TRUE(relaunched.lastCorrectCount().empty());
    EXPECT_EQ(relaunched.totalCorrectCount(), 0);
    EXPECT_EQ(relaunched.marathonScore(), 0);
    EXPECT_EQ(relaunched.favorites(), (std::vector<std::string>{first, second}));
}

TEST_F(AppStatsTest, RemovingAFavoriteRemovesTheFirstOccurrenceOnly) {
    defaults->setObject(PropertyList::stringArray({first, second, third, second}), "favorites");
    AppStats stats(relaunch());
    auto favorites = stats.favorites();
    favorites.erase(std::find(favorites.begin(), favorites.end(), second));
    stats.setFavorites(favorites);
    EXPECT_EQ(stats.favorites(), (std::vector<std::string>{first, third, second}));
    AppStats relaunched(relaunch());
    EXPECT_EQ(relaunched.favorites(), (std::vector<std::string>{first, third, second}));
}

TEST_F(AppStatsTest, StoredValuesOfAnotherKindReadAsDefaults) {
    defaults->setObject(PropertyList::string("7"), "totalCorrectCount");
    defaults->setObject(PropertyList::real(2.5), "marathonScore");
    defaults->setObject(
        PropertyList::array({PropertyList::string(first), PropertyList::integer(1)}), "favorites");
    AppStats stats(relaunch());
    EXPECT_EQ(stats.totalCorrectCount(), 0);
    EXPECT_EQ(stats.marathonScore(), 0);
    EXPECT_TRUE(stats.favorites().empty());
}

TEST_F(AppStatsTest, RestartReadsBackWhatWasWritten) {
    {
        AppStats stats(defaults);
        answer(stats, first, true);
        answer(stats, second, false);
        stats.setMarathonScore(30);
        stats.setFavorites({third});
    }
    AppStats stats(relaunch());
    EXPECT_EQ(stats.lastCorrectCount(), (AppStats::AnswerMap{{first, 1}, {second, 0}}));
    EXPECT_EQ(stats.correctCount(), 1);
    EXPECT_EQ(stats.mistakesCount(), 1);
    EXPECT_EQ(stats.totalCorrectCount(), 1);
    EXPECT_EQ(stats.marathonScore(), 30);
    EXPECT_EQ(stats.favorites(), (std::vector<std::string>{third}));
}

} // namespace
