#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// Where `xml` breaks XML 1.0's rule for characters: UTF-8 holding only #x9 | #xA | #xD |
// [#x20-#xD7FF] | [#xE000-#xFFFD] | [#x10000-#x10FFFF], character references included. Empty when
// it keeps it. Written apart from the codec, so that it does not share the codec's mistakes.
inline std::string xmlCharacterFault(std::string_view xml) {
    auto allowed = [](std::uint32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
               (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    };
    for (std::size_t i = 0; i < xml.size();) {
        auto lead = static_cast<unsigned char>(xml[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > xml.size()) {
            return "a byte that is not UTF-8 at " + std::to_string(i);
        }
        std::uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(xml[i + k]);
            if ((next & 0xC0) != 0x80) {
                return "a broken UTF-8 sequence at " + std::to_string(i);
            }
            code = code << 6 | (next & 0x3F);
        }
        static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || !allowed(code)) {
            return "character " + std::to_string(code) + " at " + std::to_string(i);
        }
        if (xml.substr(i, 2) == "&#") {
            bool hex = xml.substr(i, 3) == "&#x";
            std::string_view digits = xml.substr(i + (hex ? 3 : 2));
            digits = digits.substr(0, digits.find(';'));
            std::uint32_t referenced = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                                referenced, hex ? 16 : 10);
            if (error != std::errc() || end != digits.data() + digits.size() ||
                !allowed(referenced)) {
                return "a reference to a forbidden character: &#" + std::string(digits) + ";";
            }
        }
        i += length;
    }
    return {};
}
