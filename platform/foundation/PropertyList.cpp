#include "platform/foundation/PropertyList.h"

#include <cmath>

PropertyList PropertyList::integer(std::int64_t value) {
    return PropertyList(Storage(value));
}

PropertyList PropertyList::real(double value) {
    return PropertyList(Storage(value));
}

PropertyList PropertyList::boolean(bool value) {
    return PropertyList(Storage(value));
}

PropertyList PropertyList::string(std::string value) {
    return PropertyList(Storage(std::make_shared<const std::string>(std::move(value))));
}

PropertyList PropertyList::date(NSDate value) {
    return PropertyList(Storage(value));
}

PropertyList PropertyList::data(Data value) {
    return PropertyList(Storage(std::make_shared<const Data>(std::move(value))));
}

PropertyList PropertyList::array(Array value) {
    return PropertyList(Storage(std::make_shared<const Array>(std::move(value))));
}

PropertyList PropertyList::dictionary(Dictionary value) {
    return PropertyList(Storage(std::make_shared<const Dictionary>(std::move(value))));
}

PropertyList PropertyList::stringArray(const std::vector<std::string>& values) {
    Array array;
    array.reserve(values.size());
    for (const auto& value : values) {
        array.push_back(string(value));
    }
    return PropertyList::array(std::move(array));
}

bool PropertyList::isStringArray() const {
    const Array* elements = arrayValue();
    if (!elements) {
        return false;
    }
    for (const auto& element : *elements) {
        if (!element.isString()) {
            return false;
        }
    }
    return true;
}

bool PropertyList::isIntegerDictionary() const {
    const Dictionary* entries = dictionaryValue();
    if (!entries) {
        return false;
    }
    for (const auto& [key, value] : *entries) {
        if (!value.asInteger()) {
            return false;
        }
    }
    return true;
}

std::optional<double> PropertyList::asDouble() const {
    if (auto value = std::get_if<double>(&storage_)) {
        return *value;
    }
    if (auto value = std::get_if<std::int64_t>(&storage_)) {
        return static_cast<double>(*value);
    }
    return std::nullopt;
}

std::optional<std::int64_t> PropertyList::asInteger() const {
    if (auto value = std::get_if<std::int64_t>(&storage_)) {
        return *value;
    }
    if (auto value = std::get_if<double>(&storage_)) {
        // 2^63 is exactly representable; anything at or above it does not fit.
        constexpr double limit = 9223372036854775808.0;
        if (std::isfinite(*value) && std::trunc(*value) == *value && *value >= -limit &&
            *value < limit) {
            return static_cast<std::int64_t>(*value);
        }
    }
    return std::nullopt;
}

std::optional<bool> PropertyList::asBool() const {
    if (auto value = std::get_if<bool>(&storage_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<NSDate> PropertyList::asDate() const {
    if (auto value = std::get_if<NSDate>(&storage_)) {
        return *value;
    }
    return std::nullopt;
}

const std::string* PropertyList::stringValue() const {
    auto value = std::get_if<std::shared_ptr<const std::string>>(&storage_);
    return value ? value->get() : nullptr;
}

const PropertyList::Data* PropertyList::dataValue() const {
    auto value = std::get_if<std::shared_ptr<const Data>>(&storage_);
    return value ? value->get() : nullptr;
}

const PropertyList::Array* PropertyList::arrayValue() const {
    auto value = std::get_if<std::shared_ptr<const Array>>(&storage_);
    return value ? value->get() : nullptr;
}

const PropertyList::Dictionary* PropertyList::dictionaryValue() const {
    auto value = std::get_if<std::shared_ptr<const Dictionary>>(&storage_);
    return value ? value->get() : nullptr;
}

bool operator==(const PropertyList& a, const PropertyList& b) {
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case PropertyList::Kind::integer:
    case PropertyList::Kind::real:
    case PropertyList::Kind::boolean:
    case PropertyList::Kind::date:
        return a.storage_ == b.storage_;
    case PropertyList::Kind::string:
        return *a.stringValue() == *b.stringValue();
    case PropertyList::Kind::data:
        return *a.dataValue() == *b.dataValue();
    case PropertyList::Kind::array:
        return *a.arrayValue() == *b.arrayValue();
    case PropertyList::Kind::dictionary:
        return *a.dictionaryValue() == *b.dictionaryValue();
    }
    return false;
}
