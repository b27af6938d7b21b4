#include "platform/analytics/AnalyticsConfiguration.h"

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

bool AnalyticsConfiguration::isValidAPIKey(std::string_view apiKey) {
    if (apiKey.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < apiKey.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? apiKey[i] != '-' : !isHexDigit(apiKey[i])) {
            return false;
        }
    }
    return true;
}

std::optional<AnalyticsConfiguration> AnalyticsConfiguration::withAPIKey(std::string_view apiKey) {
    if (!isValidAPIKey(apiKey)) {
        return std::nullopt;
    }
    return AnalyticsConfiguration(std::string(apiKey));
}
