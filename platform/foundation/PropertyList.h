#pragma once

#include "platform/foundation/NSDate.h"
#include "platform/foundation/SortedStringMap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One property-list value: an integer, a real, a boolean, a text, a date, data, an array or a
// dictionary (text keys). Each value keeps its kind: an integer never reads back as a real or a
// boolean, and a text that spells a number stays a text.
//
// Values are immutable and cheap to copy: arrays, dictionaries, texts and data share their
// contents. Build them with the named factories, never by implicit conversion, so that the kind
// is always the one the caller meant.
//
// Conversions used by the stores (the as… accessors):
// - asDouble: an integer or a real. A boolean is not a number here, and a text never converts.
// - asInteger: an integer, or a real holding an exact whole number within the 64-bit range.
// - asBool: a boolean only.
class PropertyList {
public:
    enum class Kind { integer, real, boolean, string, date, data, array, dictionary };

    using Array = std::vector<PropertyList>;
    using Dictionary = SortedStringMap<PropertyList>; // sorted by key
    using Data = std::vector<std::uint8_t>;

    static PropertyList integer(std::int64_t value);
    static PropertyList real(double value);
    static PropertyList boolean(bool value);
    static PropertyList string(std::string value);
    static PropertyList date(NSDate value);
    static PropertyList data(Data value);
    static PropertyList array(Array value);
    static PropertyList dictionary(Dictionary value);
    // Shorthands for the shapes the stores write.
    static PropertyList stringArray(const std::vector<std::string>& values);
    // Any map of text to integer; keys come out sorted whatever the map's order.
    template <class Map> static PropertyList integerDictionary(const Map& values) {
        std::vector<Dictionary::value_type> entries;
        entries.reserve(values.size());
        for (const auto& [key, value] : values) {
            entries.emplace_back(std::string(key), integer(static_cast<std::int64_t>(value)));
        }
        return PropertyList::dictionary(Dictionary(std::move(entries)));
    }

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool isInteger() const { return kind() == Kind::integer; }
    bool isReal() const { return kind() == Kind::real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isBool() const { return kind() == Kind::boolean; }
    bool isString() const { return kind() == Kind::string; }
    bool isDate() const { return kind() == Kind::date; }
    bool isData() const { return kind() == Kind::data; }
    bool isArray() const { return kind() == Kind::array; }
    bool isDictionary() const { return kind() == Kind::dictionary; }
    // An array whose every element is a text.
    bool isStringArray() const;
    // A dictionary whose every value converts with asInteger.
    bool isIntegerDictionary() const;

    std::optional<double> asDouble() const;
    std::optional<std::int64_t> asInteger() const;
    std::optional<bool> asBool() const;
    std::optional<NSDate> asDate() const;

    // Direct access; each returns null when the value is of another kind.
    const std::string* stringValue() const;
    const Data* dataValue() const;
    const Array* arrayValue() const;
    const Dictionary* dictionaryValue() const;

    friend bool operator==(const PropertyList& a, const PropertyList& b);

private:
    using Storage = std::variant<std::int64_t, double, bool, std::shared_ptr<const std::string>,
                                 NSDate, std::shared_ptr<const Data>, std::shared_ptr<const Array>,
                                 std::shared_ptr<const Dictionary>>;
    explicit PropertyList(Storage storage)
        : storage_(std::move(storage)) {}

    Storage storage_;
};
