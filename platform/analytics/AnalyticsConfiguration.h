#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the analytics service is activated with. Only an API key in the service's form is
// accepted: a UUID in its 36-character text form (8-4-4-4-12 hexadecimal digits).
class AnalyticsConfiguration {
public:
    // Empty when the service refuses the key.
    static std::optional<AnalyticsConfiguration> withAPIKey(std::string_view apiKey);
    static bool isValidAPIKey(std::string_view apiKey);

    const std::string& apiKey() const { return apiKey_; }

private:
    explicit AnalyticsConfiguration(std::string apiKey)
        : apiKey_(std::move(apiKey)) {}

    std::string apiKey_;
};
