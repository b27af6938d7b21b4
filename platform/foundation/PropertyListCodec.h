#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Result.h"

#include <optional>
#include <string>
#include <string_view>

// The XML property-list form (version 1.0, with the standard DOCTYPE):
// <integer>, <real>, <true/>, <false/>, <string>, <date> (YYYY-MM-DDTHH:MM:SSZ, whole seconds),
// <data> (base64), <array>, <dict> with <key>.
//
// Reals are written in their shortest exact form, so they read back bit for bit. Dates are
// written over the proleptic Gregorian calendar, years 1 to 9999, with the part below a second
// when there is one; a date outside those years is written as the nearest one, a NaN date as the
// earliest, and reading refuses a date outside them.
// Texts are written as UTF-8 with XML escapes and read back byte for byte. A byte that XML 1.0
// cannot carry, not even as a reference (control characters but tab, line feed and carriage
// return; bytes that are not UTF-8; those of U+FFFE and U+FFFF), is written as U+E000 followed by
// U+E001 plus the byte, and a U+E000 of the text is doubled: every XML reader accepts the file.
// References to control characters, as older files hold, still read.
class PropertyListCodec {
public:
    static std::string encode(const PropertyList& root);
    // The same for a dictionary at the root, without copying it into a value first.
    static std::string encode(const PropertyList::Dictionary& root);

    // The value, or why the bytes are not a well-formed property list.
    static Result<PropertyList> decode(std::string_view bytes);
};
