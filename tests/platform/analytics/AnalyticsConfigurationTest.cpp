#include "platform/analytics/AnalyticsConfiguration.h"

#include <gtest/gtest.h>

namespace {

TEST(AnalyticsConfigurationTest, AcceptsOnlyAUUIDInItsTextForm) {
    struct Case {
        std::string_view key;
        bool accepted;
    };
    const Case cases[] = {
        {"7e0c3b94-2fd8-4a61-b0e7-c83d2f6a9e15", true},
        {"7E0C3B94-2FD8-4A61-B0E7-C83D2F6A9E15", true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"", false},
        {"7e0c3b942fd84a61b0e7c83d2f6a9e15", false},       // no dashes
        {"7e0c3b94-2fd8-4a61-b0e7-c83d2f6a9e1", false},    // one digit short
        {"7e0c3b94-2fd8-4a61-b0e7-c83d2f6a9e155", false},  // one digit long
        {"7e0c3b9-42fd8-4a61-b0e7-c83d2f6a9e15", false},   // dash out of place
        {"7e0c3b94-2fd8-4a61-b0e7-c83d2f6a9e1g", false},   // not hexadecimal
        {"{7e0c3b94-2fd8-4a61-b0e7-c83d2f6a9e1}", false},  // braced form
        {"7e0c3b94-2fd8-4a61-b0e7-c83d2f6a9e15\n", false}, // trailing newline
        {" 7e0c3b94-2fd8-4a61-b0e7-c83d2f6a9e1", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.key);
        auto configuration = AnalyticsConfiguration::withAPIKey(test.key);
        EXPECT_EQ(configuration.has_value(), test.accepted);
        if (configuration) {
            EXPECT_EQ(configuration->apiKey(), test.key);
        }
    }
}

} // namespace
