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

void appendDate(std::string& out, NSDate date) {
    double value = date.timeIntervalSinceReferenceDate();
    double seconds = std::floor(value);
    // The part below a second goes after the seconds, in the fewest digits that read back the
    // same value, so that a stored moment comes back exactly. Whole seconds keep the plain form.
    double fraction = value - seconds;
    if (!(fraction > 0 && fraction < 1 && seconds + fraction == value)) {
        fraction = 0;
    }
    // Clamp to what four-digit years can show; only damaged values come near it.
    if (seconds < -63113904000.0 || seconds > 252423993599.0) {
        fraction = 0;
    }
    seconds = std::clamp(seconds, -63113904000.0, 252423993599.0);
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
    if (month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] ||
        (month == 2 && day == 29 && !leap) || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    std::int64_t days = daysFromCivil(year, month, day) - unixDayOfReference;
    double seconds = static_cast<double>(days) * secondsPerDay + hour * 3600.0 + minute * 60.0 +
                     static_cast<double>(second);
    return NSDate(seconds + fraction);
}

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "&#%d;", c);
                out += buffer;
            } else {
                out += c;
            }
        }
    }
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
std::optional<std::string_view> leafText(const pugi::xml_node& node) {
    std::string_view text;
    for (auto child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            if (!text.empty()) {
                return std::nullopt; // split text: not produced by any writer we accept
            }
            text = child.value();
        } else if (child.type() == pugi::node_element) {
            return std::nullopt;
        }
    }
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::strchr(" \t\r\n", text.back())) {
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
                    key = std::string(*text);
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
        if (name == "array") {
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
        if (name == "string") {
            return PropertyList::string(std::string(*text));
        }
        if (name == "integer") {
            auto digits = trimmed(*text);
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
        if (name == "real") {
            auto digits = trimmed(*text);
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
        if (name == "date") {
            auto date = parseDate(trimmed(*text));
            if (!date) {
                return fail("bad date '" + std::string(*text) + "'");
            }
            return PropertyList::date(*date);
        }
        if (name == "data") {
            auto bytes = parseBase64(*text);
            if (!bytes) {
                return fail("bad base64 data");
            }
            return PropertyList::data(std::move(*bytes));
        }
        return fail("unknown element <" + std::string(name) + ">");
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

std::optional<PropertyList> PropertyListCodec::decode(std::string_view bytes, std::string* error) {
    auto report = [&](std::string message) -> std::optional<PropertyList> {
        if (error) {
            *error = std::move(message);
        }
        return std::nullopt;
    };
    pugi::xml_document document;
    // Keep whitespace-only texts (a string of spaces) where they are an element's only child.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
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
    return value;
}
