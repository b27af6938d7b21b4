#include "platform/analytics/ProfileAttributeUpdate.h"

ProfileAttributeUpdate ProfileAttributeUpdate::customNumber(std::string_view name, double value) {
    return ProfileAttributeUpdate(name, value);
}

ProfileAttributeUpdate ProfileAttributeUpdate::customBoolean(std::string_view name, bool value) {
    return ProfileAttributeUpdate(name, value);
}
