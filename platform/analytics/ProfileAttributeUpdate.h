#pragma once

#include <string>
#include <string_view>
#include <variant>

// A change to one custom attribute of the user profile: a number or a boolean under a name.
class ProfileAttributeUpdate {
public:
    using Value = std::variant<double, bool>;

    static ProfileAttributeUpdate customNumber(std::string_view name, double value);
    static ProfileAttributeUpdate customBoolean(std::string_view name, bool value);

    const std::string& name() const { return name_; }
    const Value& value() const { return value_; }

    friend bool operator==(const ProfileAttributeUpdate&, const ProfileAttributeUpdate&) = default;

private:
    ProfileAttributeUpdate(std::string_view name, Value value)
        : name_(name)
        , value_(value) {}

    std::string name_;
    Value value_;
};
