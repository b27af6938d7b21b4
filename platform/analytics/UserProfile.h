#pragma once

#include "platform/analytics/ProfileAttributeUpdate.h"

#include <vector>

// The attributes of the user that a profile report carries, in the order they were first set.
// An update to an attribute that is already set replaces its value in place.
class UserProfile {
public:
    UserProfile() = default; // empty

    void apply(const ProfileAttributeUpdate& update);
    void apply(const std::vector<ProfileAttributeUpdate>& updates); // in order, in one step

    const std::vector<ProfileAttributeUpdate>& attributes() const { return attributes_; }

private:
    std::vector<ProfileAttributeUpdate> attributes_;
};
