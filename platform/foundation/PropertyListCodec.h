#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

// The XML property-list form (version 1.0, with the standard DOCTYPE):
// <integer>, <real>, <true/>, <false/>, <string>, <date> (YYYY-MM-DDTHH:MM:SSZ, whole seconds),
// <data> (base64), <array>, <dict> with <key>.
//
// Reals are written in their shortest exact form, so they read back bit for bit. Dates are
// written in whole seconds (rounded down) over the proleptic Gregorian calendar, years 1 to 9999.
// Texts are written as UTF-8 with XML escapes; control characters that XML cannot carry as text
// are written as character references.
class PropertyListCodec {
public:
    static std::string encode(const PropertyList& root);
    // The same for a dictionary at the root, without copying it into a value first.
    static std::string encode(const PropertyList::Dictionary& root);

    // Null when the bytes are not a well-formed property list; `error` then says why.
    static std::optional<PropertyList> decode(std::string_view bytes, std::string* error = nullptr);
};
