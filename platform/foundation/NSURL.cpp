#include "platform/foundation/NSURL.h"

#include <cctype>
#include <cstring>

namespace {

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

NSURL::NSURL(std::string text, std::size_t schemeLength)
    : text_(std::move(text))
    , schemeLength_(schemeLength) {
}

std::shared_ptr<NSURL> NSURL::URLWithString(std::string_view text) {
    if (text.empty()) {
        return nullptr;
    }
    bool fragment = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || std::strchr("\"<>\\^`{|}", c)) {
            return nullptr;
        }
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) {
            return nullptr;
        }
        if (c == '#') {
            if (fragment) {
                return nullptr;
            }
            fragment = true;
        }
    }
    // A scheme ends at the first ':' before any '/', '?' or '#'.
    std::size_t schemeLength = 0;
    auto colon = text.find(':');
    auto other = text.find_first_of("/?#");
    if (colon != std::string_view::npos && colon < other) {
        if (colon == 0 || !isAlpha(text[0])) {
            return nullptr;
        }
        for (std::size_t i = 1; i < colon; ++i) {
            char c = text[i];
            if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
                return nullptr;
            }
        }
        schemeLength = colon;
    }
    return std::make_shared<NSURL>(std::string(text), schemeLength);
}
