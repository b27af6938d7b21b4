#include "platform/foundation/SortedStringMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using Map = SortedStringMap<int>;

std::vector<std::pair<std::string, int>> entries(const Map& map) {
    return {map.begin(), map.end()};
}

TEST(SortedStringMapTest, BehavesLikeStdMapUnderRandomEdits) {
    // The same edits on std::map and on ours must leave the same contents, in the same order.
    std::mt19937 random(7);
    const std::vector<std::string> keys = {"",  "1",       "1.1", "1.10", "1.2",      "10",
                                           "2", "8.4.3.1", "a",   "B",    "\xd0\x97", "1.1 "};
    std::map<std::string, int, std::less<>> expected;
    Map map;
    for (int step = 0; step < 2000; ++step) {
        const std::string& key = keys[random() % keys.size()];
        int value = static_cast<int>(random() % 100);
        switch (random() % 5) {
        case 0:
            EXPECT_EQ(map.emplace(key, value).second, expected.emplace(key, value).second);
            break;
        case 1:
            EXPECT_EQ(map.insert_or_assign(key, value).second,
                      expected.insert_or_assign(key, value).second);
            break;
        case 2:
            EXPECT_EQ(map.erase(key), expected.erase(key));
            break;
        case 3:
            map[key] += value;
            expected[key] += value;
            break;
        default:
            EXPECT_EQ(map.contains(key), expected.contains(key));
            if (expected.contains(key)) {
                EXPECT_EQ(map.at(std::string_view(key)), expected.at(key));
            }
        }
        ASSERT_EQ(entries(map),
                  (std::vector<std::pair<std::string, int>>(expected.begin(), expected.end())));
    }
}

TEST(SortedStringMapTest, BuildsFromUnsortedEntriesKeepingTheFirstOfEachKey) {
    Map map{{"b", 1}, {"a", 2}, {"b", 3}, {"c", 4}, {"a", 5}};
    EXPECT_EQ(entries(map),
              (std::vector<std::pair<std::string, int>>{{"a", 2}, {"b", 1}, {"c", 4}}));
    EXPECT_EQ(map, (Map{{"c", 4}, {"a", 2}, {"b", 1}}));
    EXPECT_EQ(map.find("missing"), map.end());
}

} // namespace
