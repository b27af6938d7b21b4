#include "platform/analytics/AnalyticsReport.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one (overlong
// forms, surrogates and code points past U+10FFFF included).
std::size_t validSequenceLength(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2)) {
            return 0;
        }
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0)) {
            return 0;
        }
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) {
            return 0;
        }
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

void appendString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            }
        } else if (c >= 0x80) {
            std::size_t length = validSequenceLength(text.substr(i));
            if (length == 0) {
                out += replacementCharacter;
                ++i;
                continue;
            }
            out.append(text.substr(i, length));
            i += length;
            continue;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null"; // JSON has no infinities or NaN
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// ISO 8601 in UTC with milliseconds.
void appendTime(std::string& out, NSDate time) {
    double milliseconds = std::round(time.timeIntervalSince1970() * 1000.0);
    auto seconds = static_cast<std::time_t>(std::floor(milliseconds / 1000.0));
    auto fraction = static_cast<int>(milliseconds - static_cast<double>(seconds) * 1000.0);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    int length = std::snprintf(buffer, sizeof buffer, "\"%04d-%02d-%02dT%02d:%02d:%02d.%03dZ\"",
                               utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                               utc.tm_min, utc.tm_sec, fraction);
    out.append(buffer, static_cast<std::size_t>(length));
}

} // namespace

std::string AnalyticsReport::jsonLine() const {
    std::string out;
    out.reserve(128);
    out += "{\"time\":";
    appendTime(out, time);
    if (kind == Kind::event) {
        out += ",\"kind\":\"event\",\"name\":";
        appendString(out, name);
        if (parameters) {
            out += ",\"parameters\":{";
            bool first = true;
            for (const auto& [key, value] : *parameters) {
                if (!first) {
                    out += ',';
                }
                first = false;
                appendString(out, key);
                out += ':';
                appendString(out, value);
            }
            out += '}';
        }
    } else {
        out += ",\"kind\":\"profile\",\"attributes\":{";
        bool first = true;
        for (const auto& attribute : attributes) {
            if (!first) {
                out += ',';
            }
            first = false;
            appendString(out, attribute.name());
            out += ':';
            if (const bool* flag = std::get_if<bool>(&attribute.value())) {
                out += *flag ? "true" : "false";
            } else {
                appendNumber(out, std::get<double>(attribute.value()));
            }
        }
        out += '}';
    }
    out += "}\n";
    return out;
}
