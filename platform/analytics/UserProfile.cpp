#include "platform/analytics/UserProfile.h"

#include <algorithm>

void UserProfile::apply(const ProfileAttributeUpdate& update) {
    auto existing = std::find_if(attributes_.begin(), attributes_.end(),
                                 [&](const auto& held) { return held.name() == update.name(); });
    if (existing != attributes_.end()) {
        *existing = update;
    } else {
        attributes_.push_back(update);
    }
}

void UserProfile::apply(const std::vector<ProfileAttributeUpdate>& updates) {
    for (const auto& update : updates) {
        apply(update);
    }
}
