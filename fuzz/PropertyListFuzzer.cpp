// The property-list codec. Input starting with '<' (every seed) is decoded as a file: what
// decodes must come back the same through encode → decode, and encode the same again. Any other
// input builds a value directly (reals and dates of any bit pattern, texts of any bytes), which
// must encode to a file that decodes, and whose encoding is then stable. Every file written keeps
// XML 1.0's rule for characters, so that any XML reader accepts it.
#include "FuzzCheck.h"

#include "platform/foundation/PropertyListCodec.h"
#include "support/XmlCharacters.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>

namespace {

// Equality that also takes a NaN real as equal to a NaN real; dates may differ unless `exactDates`
// (a date of any value is written as a moment the file can hold).
bool same(const PropertyList& a, const PropertyList& b, bool exactDates) {
    if (a.kind() != b.kind()) {
        return false;
    }
    if (a.isDate() && !exactDates) {
        return true;
    }
    if (a.isReal()) {
        double x = *a.asDouble(), y = *b.asDouble();
        return (std::isnan(x) && std::isnan(y)) ||
               std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
    }
    if (a.isArray()) {
        const auto &x = *a.arrayValue(), &y = *b.arrayValue();
        if (x.size() != y.size()) {
            return false;
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!same(x[i], y[i], exactDates)) {
                return false;
            }
        }
        return true;
    }
    if (a.isDictionary()) {
        const auto &x = *a.dictionaryValue(), &y = *b.dictionaryValue();
        if (x.size() != y.size()) {
            return false;
        }
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
            if (i->first != j->first || !same(i->second, j->second, exactDates)) {
                return false;
            }
        }
        return true;
    }
    return a == b;
}

std::string text(FuzzedDataProvider& input) {
    return input.ConsumeRandomLengthString(64);
}

PropertyList build(FuzzedDataProvider& input, int depth) {
    switch (input.ConsumeIntegralInRange(0, depth < 4 ? 7 : 5)) {
    case 0:
        return PropertyList::integer(input.ConsumeIntegral<std::int64_t>());
    case 1:
        return PropertyList::real(std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>()));
    case 2:
        return PropertyList::boolean(input.ConsumeBool());
    case 3:
        return PropertyList::string(text(input));
    case 4:
        if (input.ConsumeBool()) {
            return PropertyList::date(
                NSDate(std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>())));
        }
        return PropertyList::date(NSDate(input.ConsumeFloatingPointInRange(-7e10, 3e11)));
    case 5:
        return PropertyList::data(input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegral<int>()));
    case 6: {
        PropertyList::Array elements;
        for (int n = input.ConsumeIntegralInRange(0, 4); n > 0; --n) {
            elements.push_back(build(input, depth + 1));
        }
        return PropertyList::array(std::move(elements));
    }
    default: {
        PropertyList::Dictionary entries;
        for (int n = input.ConsumeIntegralInRange(0, 4); n > 0; --n) {
            std::string key = text(input);
            entries.insert_or_assign(std::move(key), build(input, depth + 1));
        }
        return PropertyList::dictionary(std::move(entries));
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size > 0 && data[0] == '<') {
        auto value = PropertyListCodec::decode(fuzzBytes(data, size));
        if (!value) {
            return 0;
        }
        std::string encoded = PropertyListCodec::encode(*value);
        FUZZ_CHECK(xmlCharacterFault(encoded).empty(), xmlCharacterFault(encoded) + "\n" + encoded);
        auto again = PropertyListCodec::decode(encoded);
        FUZZ_CHECK(again, "its own encoding does not decode: " + again.message() + "\n" + encoded);
        FUZZ_CHECK(same(*value, *again, true),
                   "decode → encode → decode changed the value:\n" + encoded);
        FUZZ_CHECK(PropertyListCodec::encode(*again) == encoded, "a second encoding differs");
        return 0;
    }
    FuzzedDataProvider input(data, size);
    PropertyList value = build(input, 0);
    std::string encoded = PropertyListCodec::encode(value);
    FUZZ_CHECK(xmlCharacterFault(encoded).empty(), xmlCharacterFault(encoded) + "\n" + encoded);
    auto decoded = PropertyListCodec::decode(encoded);
    FUZZ_CHECK(decoded, "an encoded value does not decode: " + decoded.message() + "\n" + encoded);
    FUZZ_CHECK(same(value, *decoded, false),
               "a value changed through encode → decode:\n" + encoded);
    std::string again = PropertyListCodec::encode(*decoded);
    FUZZ_CHECK(again == encoded, "the encoding changed through decode:\n" + encoded + "\n" + again);
    auto decodedAgain = PropertyListCodec::decode(again);
    FUZZ_CHECK(decodedAgain && same(*decoded, *decodedAgain, true), "decoding is not stable");
    return 0;
}
