// The URL parser: what it accepts is kept as written, holds only the characters it promises,
// and parses again to the same URL with the same scheme.
#include "FuzzCheck.h"

#include "platform/foundation/NSURL.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string_view text = fuzzBytes(data, size);
    auto url = NSURL::URLWithString(text);
    if (!url) {
        return 0;
    }
    FUZZ_CHECK(url->absoluteString() == text, "the text changed");
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        FUZZ_CHECK(byte > 0x20 && byte < 0x7f && !std::strchr("\"<>\\^`{|}", c),
                   "accepted a character a URL cannot hold: " + std::to_string(byte));
    }
    std::string_view scheme = url->scheme();
    FUZZ_CHECK(text.starts_with(scheme), "the scheme is not the text's start");
    if (!scheme.empty()) {
        FUZZ_CHECK(text.size() > scheme.size() && text[scheme.size()] == ':',
                   "the scheme is not followed by ':'");
        FUZZ_CHECK(std::isalpha(static_cast<unsigned char>(scheme[0])),
                   "the scheme does not start with a letter");
        FUZZ_CHECK(scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789+-.") == std::string_view::npos,
                   "the scheme holds other characters");
    }
    auto again = NSURL::URLWithString(url->absoluteString());
    FUZZ_CHECK(again && *again == *url && again->scheme() == scheme, "a second parse differs");
    return 0;
}
