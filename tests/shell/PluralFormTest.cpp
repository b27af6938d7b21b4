#include "shell/PluralForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(PluralForm, PicksTheRussianFormByTheLastDigits) {
    struct Case {
        std::int64_t n;
        const char* form;
    };
    const Case cases[] = {
        {1, "a"},   {21, "a"},
        {101, "a"}, {1001, "a"},
        {-1, "a"},  {2, "b"},
        {3, "b"},   {4, "b"},
        {22, "b"},  {34, "b"},
        {102, "b"}, {0, "c"},
        {5, "c"},   {9, "c"},
        {10, "c"},  {11, "c"},
        {12, "c"},  {14, "c"},
        {19, "c"},  {20, "c"},
        {25, "c"},  {111, "c"},
        {112, "c"}, {114, "c"},
        {119, "c"}, {186, "c"},
        {-12, "c"}, {std::numeric_limits<std::int64_t>::min(), "c"}, // ...808
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pluralForm(c.n, "a", "b", "c"), c.form) << c.n;
    }
}

} // namespace
