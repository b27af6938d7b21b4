#pragma once

#include "platform/analytics/ProfileAttributeUpdate.h"
#include "platform/foundation/NSDate.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// One report as the service receives it: a named event, with or without a parameter map, or a
// user profile.
struct AnalyticsReport {
    enum class Kind { event, profile };
    using Parameters = std::map<std::string, std::string>;

    Kind kind = Kind::event;
    NSDate time;                          // when it was reported
    std::string name;                     // the event's name; empty for a profile
    std::optional<Parameters> parameters; // an event's map; none for an event by name alone
    std::vector<ProfileAttributeUpdate> attributes; // a profile's attributes, in order

    // The report as one JSON object on a line of its own (ending in '\n'):
    // {"time":"2024-05-01T09:30:00.250Z","kind":"event","name":"…","parameters":{…}} or
    // {"time":"…","kind":"profile","attributes":{"font_size":17,"tavrix_installed":false}}.
    // Text that is not valid UTF-8 has each bad byte replaced by U+FFFD, so the line stays JSON.
    std::string jsonLine() const;

    friend bool operator==(const AnalyticsReport&, const AnalyticsReport&) = default;
};
