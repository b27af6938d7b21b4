#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A strict reader of one JSON text (RFC 8259), for checking what the outbox writes: it refuses
// anything a strict parser would, including raw control characters in strings, bad escapes,
// invalid UTF-8, trailing text and duplicate keys in an object.
struct JsonValue {
    using Object = std::map<std::string, JsonValue>;
    using Array = std::vector<JsonValue>;
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Object>>
        value;

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(value); }
    const std::string& string() const { return std::get<std::string>(value); }
    double number() const { return std::get<double>(value); }
    bool boolean() const { return std::get<bool>(value); }
    const Object& object() const { return *std::get<std::shared_ptr<Object>>(value); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<Object>>(value); }
};

// Empty when `text` is not exactly one JSON value.
std::optional<JsonValue> readJson(std::string_view text);
