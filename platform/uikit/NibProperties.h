#pragma once

#include "platform/foundation/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class UIView;

// One property of a view element of an interface file, parsed once when the file is read and
// applied to every copy the file makes. Lower `order` applies first (an image before its
// rendering mode).
struct NibProperty {
    int order = 0;
    std::function<void(UIView&)> apply;
};

// Parses the attribute `name="value"` for a view of a class with `traits` (NibClassTraits).
// Fails, naming the property and the value, when the class has no such property or the value
// does not parse.
Result<NibProperty> parseNibProperty(std::uint32_t traits, std::string_view name,
                                     std::string_view value);
