#include "platform/foundation/PropertyListCodec.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::string_view header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                    "<plist version=\"1.0\">\n";

constexpr double secondsPerDay = 86400.0;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

constexpr std::int64_t unixDayOfReference = 11323; // 2001-01-01

// The moments a date element can show: 0001-01-01T00:00:00Z up to the end of 9999-12-31.
constexpr double earliestSeconds = -63113904000.0;
constexpr double latestWholeSeconds = 252423993599.0; // 9999-12-31T23:59:59Z

void appendDate(std::string& out, NSDate date) {
    double value = date.timeIntervalSinceReferenceDate();
    if (std::isnan(value)) {
        value = earliestSeconds; // a damaged date; any moment it is written as must still read
    }
    double seconds = std::floor(value);
    // The part below a second goes after the seconds, in the fewest digits that read back the
    // same value, so that a stored moment comes back exactly. Whole seconds keep the plain form.
    double fraction = value - seconds;
    if (!(fraction > 0 && fraction < 1 && seconds + fraction == value)) {
        fraction = 0;
    }
    // Clamp to what four-digit years can show; only damaged values come near it.
    if (seconds < earliestSeconds || seconds > latestWholeSeconds) {
        fraction = 0;
    }
    seconds = std::clamp(seconds, earliestSeconds, latestWholeSeconds);
    auto total = static_cast<std::int64_t>(seconds);
    std::int64_t days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    std::int64_t rest = total - days * 86400;
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    civilFromDays(days + unixDayOfReference, year, month, day);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(year), month, day, static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    if (fraction > 0) {
        buffer[19] = '\0'; // before the 'Z'
        out.append(buffer, 19);
        char digits[400];
        auto [end, ec] =
            std::to_chars(digits, digits + sizeof digits, fraction, std::chars_format::fixed);
        if (ec == std::errc() && end - digits > 2) {
            out.append(digits + 1, end); // ".123"
        }
        out += 'Z';
        return;
    }
    out += buffer;
}

std::optional<NSDate> parseDate(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SSZ, or with a part of a second: YYYY-MM-DDTHH:MM:SS.fffZ
    double fraction = 0;
    if (text.size() > 21 && text[19] == '.' && text.back() == 'Z') {
        std::string_view digits = text.substr(19, text.size() - 20);
        if (digits.find_first_not_of("0123456789", 1) != std::string_view::npos) {
            return std::nullopt;
        }
        std::string number = "0" + std::string(digits);
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), fraction,
                                         std::chars_format::fixed);
        if (ec != std::errc() || ptr != number.data() + number.size() || fraction >= 1) {
            return std::nullopt;
        }
        text = text.substr(0, 19);
    } else if (text.size() != 20 || text[19] != 'Z') {
        return std::nullopt;
    }
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length, unsigned& value) {
        auto end = text.data() + at + length;
        auto [ptr, ec] = std::from_chars(text.data() + at, end, value);
        return ec == std::errc() && ptr == end && text[at] != '+' && text[at] != '-';
    };
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || !number(11, 2, hour) ||
        !number(14, 2, minute) || !number(17, 2, second)) {
        return std::nullopt;
    }
    static constexpr unsigned monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] ||
        (month == 2 && day == 29 && !leap) || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    std::int64_t days = daysFromCivil(year, month, day) - unixDayOfReference;
    double seconds = static_cast<double>(days) * secondsPerDay + hour * 3600.0 + minute * 60.0 +
                     static_cast<double>(second);
    // A leap second, or a fraction that rounds up, can pass the end of 9999, which the writer
    // could not show again.
    double value = seconds + fraction;
    if (value >= latestWholeSeconds + 1) {
        return std::nullopt;
    }
    return NSDate(value);
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// XML 1.0 cannot carry every byte of a text, not even as a character reference: control
// characters but tab, line feed and carriage return, bytes that are not UTF-8, and U+FFFE and
// U+FFFF. Each such byte is written as U+E000 (private use) followed by U+E001 + the byte, and a
// U+E000 of the text is written twice. Every XML reader accepts the file as plain text, and this
// reader restores the bytes exactly.
constexpr std::string_view byteEscape = "\xEE\x80\x80"; // U+E000 in UTF-8
constexpr std::uint32_t firstEscapedByte = 0xE001;

// The length of the UTF-8 sequence that starts `text` when it encodes a character XML 1.0
// allows; 0 for anything else (overlong forms and surrogates included).
std::size_t xmlCharacterLength(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) {
        return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    }
    std::size_t length = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
    }
    if (length == 0 || text.size() < length) {
        return 0;
    }
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = code << 6 | (byte(i) & 0x3F);
    }
    static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    bool allowed = code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) &&
                   code != 0xFFFE && code != 0xFFFF;
    return allowed ? length : 0;
}

void appendEscaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::string_view rest = text.substr(i);
        switch (rest.front()) {
        case '&':
            out += "&amp;";
            ++i;
            continue;
        case '<':
            out += "&lt;";
            ++i;
            continue;
        case '>':
            out += "&gt;";
            ++i;
            continue;
        case '\r':
            out += "&#13;"; // a raw one would read back as a line feed
            ++i;
            continue;
        default:
            break;
        }
        if (rest.starts_with(byteEscape)) {
            out += byteEscape;
            out += byteEscape;
            i += byteEscape.size();
        } else if (std::size_t length = xmlCharacterLength(rest); length > 0) {
            out += rest.substr(0, length);
            i += length;
        } else {
            out += byteEscape;
            appendUtf8(out, firstEscapedByte + static_cast<unsigned char>(rest.front()));
            ++i;
        }
    }
}

// The length of the reference at the start of `text` ("&amp;", "&#0;", "&#x1F;"), with its
// character appended to `out`; 0 when it is not one, and the '&' stays as it is.
std::size_t appendReference(std::string& out, std::string_view text) {
    static constexpr std::pair<std::string_view, char> named[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    for (const auto& [name, character] : named) {
        if (text.starts_with(name)) {
            out += character;
            return name.size();
        }
    }
    if (!text.starts_with("&#")) {
        return 0;
    }
    bool hex = text.size() > 2 && text[2] == 'x';
    std::size_t start = hex ? 3 : 2;
    auto end = text.find(';', start);
    if (end == std::string_view::npos || end == start || end - start > 8) {
        return 0;
    }
    std::uint32_t code = 0;
    auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, code, hex ? 16 : 10);
    if (ec != std::errc() || ptr != text.data() + end || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    // Control characters, NUL too, come from files written before they were escaped.
    appendUtf8(out, code);
    return end + 1;
}

// Text as the file holds it: references resolved (the parser leaves them, since it would cut a
// text at "&#0;"), then the byte escapes undone.
std::string unescaped(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::size_t length = raw[i] == '&' ? appendReference(text, raw.substr(i)) : 0;
        if (length > 0) {
            i += length - 1;
        } else {
            text += raw[i];
        }
    }
    if (text.find(byteEscape) == std::string::npos) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view rest = std::string_view(text).substr(i);
        if (rest.starts_with(byteEscape) && rest.size() >= 2 * byteEscape.size()) {
            // The character after the mark: U+E000 again, or U+E001 + a byte (three bytes each).
            auto next = rest.substr(byteEscape.size(), 3);
            auto byte = [&](std::size_t k) { return static_cast<unsigned char>(next[k]); };
            if (byte(0) == 0xEE && (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80) {
                std::uint32_t code = 0xE000 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
                if (code == 0xE000) {
                    out += byteEscape;
                    i += 2 * byteEscape.size() - 1;
                    continue;
                }
                if (code >= firstEscapedByte && code <= firstEscapedByte + 0xFF) {
                    out += static_cast<char>(code - firstEscapedByte);
                    i += 2 * byteEscape.size() - 1;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

constexpr char base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void appendBase64(std::string& out, const PropertyList::Data& data) {
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        unsigned v = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
        out += base64Alphabet[v >> 18];
        out += base64Alphabet[v >> 12 & 63];
        out += base64Alphabet[v >> 6 & 63];
        out += base64Alphabet[v & 63];
    }
    if (i + 1 == data.size()) {
        unsigned v = data[i] << 16;
        out += base64Alphabet[v >> 18];
        out += base64Alphabet[v >> 12 & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        unsigned v = data[i] << 16 | data[i + 1] << 8;
        out += base64Alphabet[v >> 18];
        out += base64Alphabet[v >> 12 & 63];
        out += base64Alphabet[v >> 6 & 63];
        out += '=';
    }
}

std::optional<PropertyList::Data> parseBase64(std::string_view text) {
    PropertyList::Data out;
    unsigned buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '+') {
            value = 62;
        } else if (c == '/') {
            value = 63;
        } else if (c == '=') {
            padding = true;
            continue;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        } else {
            return std::nullopt;
        }
        if (padding) {
            return std::nullopt; // data after the padding
        }
        buffer = buffer << 6 | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(buffer >> bits & 0xff));
        }
    }
    return out;
}

void appendIndent(std::string& out, int depth) {
    out.append(static_cast<std::size_t>(depth), '\t');
}

void appendValue(std::string& out, const PropertyList& value, int depth);

void appendDictionary(std::string& out, const PropertyList::Dictionary& entries, int depth) {
    if (entries.empty()) {
        out += "<dict/>\n";
        return;
    }
    out += "<dict>\n";
    for (const auto& [key, element] : entries) {
        appendIndent(out, depth + 1);
        out += "<key>";
        appendEscaped(out, key);
        out += "</key>\n";
        appendValue(out, element, depth + 1);
    }
    appendIndent(out, depth);
    out += "</dict>\n";
}

void appendValue(std::string& out, const PropertyList& value, int depth) {
    appendIndent(out, depth);
    switch (value.kind()) {
    case PropertyList::Kind::integer: {
        char buffer[24];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *value.asInteger());
        out += "<integer>";
        out.append(buffer, end);
        out += "</integer>\n";
        break;
    }
    case PropertyList::Kind::real: {
        double number = *value.asDouble();
        out += "<real>";
        if (std::isnan(number)) {
            out += "nan";
        } else if (std::isinf(number)) {
            out += number > 0 ? "+infinity" : "-infinity";
        } else {
            char buffer[32];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
            out.append(buffer, end);
        }
        out += "</real>\n";
        break;
    }
    case PropertyList::Kind::boolean:
        out += *value.asBool() ? "<true/>\n" : "<false/>\n";
        break;
    case PropertyList::Kind::string:
        out += "<string>";
        appendEscaped(out, *value.stringValue());
        out += "</string>\n";
        break;
    case PropertyList::Kind::date:
        out += "<date>";
        appendDate(out, *value.asDate());
        out += "</date>\n";
        break;
    case PropertyList::Kind::data:
        out += "<data>";
        appendBase64(out, *value.dataValue());
        out += "</data>\n";
        break;
    case PropertyList::Kind::array:
        if (value.arrayValue()->empty()) {
            out += "<array/>\n";
            break;
        }
        out += "<array>\n";
        for (const auto& element : *value.arrayValue()) {
            appendValue(out, element, depth + 1);
        }
        appendIndent(out, depth);
        out += "</array>\n";
        break;
    case PropertyList::Kind::dictionary:
        appendDictionary(out, *value.dictionaryValue(), depth);
        break;
    }
}

// The text of a leaf element; any child element makes it malformed.
std::optional<std::string> leafText(const pugi::xml_node& node) {
    std::optional<std::string> text;
    for (auto child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            if (text) {
                return std::nullopt; // split text: not produced by any writer we accept
            }
            text = child.type() == pugi::node_pcdata ? unescaped(child.value())
                                                     : std::string(child.value());
        } else if (child.type() == pugi::node_element) {
            return std::nullopt;
        }
    }
    return text ? text : std::string();
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    while (!text.empty() && space.find(text.front()) != std::string_view::npos) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space.find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    return text;
}

struct Decoder {
    std::string error;

    std::optional<PropertyList> fail(std::string message) {
        if (error.empty()) {
            error = std::move(message);
        }
        return std::nullopt;
    }

    std::optional<PropertyList> value(const pugi::xml_node& node, int depth) {
        if (depth > 256) {
            return fail("nesting too deep");
        }
        std::string_view name = node.name();
        if (name == "dict") {
            return dictionary(node, depth);
        }
        if (name == "array") {
            return array(node, depth);
        }
        if (name == "true" || name == "false") {
            if (node.first_child()) {
                return fail("boolean with contents");
            }
            return PropertyList::boolean(name == "true");
        }
        auto text = leafText(node);
        if (!text) {
            return fail("malformed <" + std::string(name) + ">");
        }
        return leaf(name, std::move(*text));
    }

    // Keys and values in turn.
    std::optional<PropertyList> dictionary(const pugi::xml_node& node, int depth) {
        PropertyList::Dictionary entries;
        std::optional<std::string> key;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (!key) {
                if (std::string_view(child.name()) != "key") {
                    return fail("dictionary value without a key");
                }
                auto text = leafText(child);
                if (!text) {
                    return fail("malformed key");
                }
                key = std::move(*text);
                continue;
            }
            auto element = value(child, depth + 1);
            if (!element) {
                return std::nullopt;
            }
            entries.insert_or_assign(std::move(*key), std::move(*element));
            key.reset();
        }
        if (key) {
            return fail("key without a value");
        }
        return PropertyList::dictionary(std::move(entries));
    }

    std::optional<PropertyList> array(const pugi::xml_node& node, int depth) {
        PropertyList::Array elements;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            auto element = value(child, depth + 1);
            if (!element) {
                return std::nullopt;
            }
            elements.push_back(std::move(*element));
        }
        return PropertyList::array(std::move(elements));
    }

    // A value written as text: <string>, <integer>, <real>, <date> or <data>.
    std::optional<PropertyList> leaf(std::string_view name, std::string text) {
        if (name == "string") {
            return PropertyList::string(std::move(text));
        }
        if (name == "integer") {
            return integer(trimmed(text));
        }
        if (name == "real") {
            return real(trimmed(text));
        }
        if (name == "date") {
            auto date = parseDate(trimmed(text));
            if (!date) {
                return fail("bad date '" + text + "'");
            }
            return PropertyList::date(*date);
        }
        if (name == "data") {
            auto bytes = parseBase64(text);
            if (!bytes) {
                return fail("bad base64 data");
            }
            return PropertyList::data(std::move(*bytes));
        }
        return fail("unknown element <" + std::string(name) + ">");
    }

    std::optional<PropertyList> integer(std::string_view digits) {
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1);
        }
        std::int64_t number = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) {
            return fail("bad integer '" + std::string(digits) + "'");
        }
        return PropertyList::integer(number);
    }

    std::optional<PropertyList> real(std::string_view digits) {
        if (digits == "nan") {
            return PropertyList::real(NAN);
        }
        if (digits == "+infinity" || digits == "inf" || digits == "+inf") {
            return PropertyList::real(INFINITY);
        }
        if (digits == "-infinity" || digits == "-inf") {
            return PropertyList::real(-INFINITY);
        }
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1);
        }
        double number = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) {
            return fail("bad real '" + std::string(digits) + "'");
        }
        return PropertyList::real(number);
    }
};

} // namespace

std::string PropertyListCodec::encode(const PropertyList& root) {
    std::string out;
    out.reserve(16384);
    out += header;
    appendValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

std::string PropertyListCodec::encode(const PropertyList::Dictionary& root) {
    std::string out;
    out.reserve(16384);
    out += header;
    appendDictionary(out, root, 0);
    out += "</plist>\n";
    return out;
}

Result<PropertyList> PropertyListCodec::decode(std::string_view bytes) {
    auto report = [](std::string message) { return Failure{std::move(message)}; };
    pugi::xml_document document;
    // Keep whitespace-only texts (a string of spaces) where they are an element's only child.
    // References are resolved by leafText, which keeps a NUL.
    const unsigned options =
        (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_ws_pcdata_single;
    auto parsed = document.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        return report(std::string("not well-formed XML: ") + parsed.description() + " at byte " +
                      std::to_string(parsed.offset));
    }
    pugi::xml_node plist = document.document_element();
    if (std::string_view(plist.name()) != "plist") {
        return report("the root element is not <plist>");
    }
    pugi::xml_node root;
    for (auto child : plist.children()) {
        if (child.type() == pugi::node_element) {
            if (root) {
                return report("<plist> holds more than one value");
            }
            root = child;
        } else if (child.type() == pugi::node_pcdata && !trimmed(child.value()).empty()) {
            return report("text directly inside <plist>");
        }
    }
    if (!root) {
        return report("<plist> is empty");
    }
    Decoder decoder;
    auto value = decoder.value(root, 0);
    if (!value) {
        return report(decoder.error);
    }
    return std::move(*value);
}
