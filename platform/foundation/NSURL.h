#pragma once

#include <memory>
#include <string>
#include <string_view>

// A URL held as its text. Only well-formed URL text is accepted: printable ASCII without
// spaces, quotes, angle brackets or braces, every '%' followed by two hex digits, at most one
// '#'. The scheme, when present, is a letter followed by letters, digits, '+', '-' or '.', then
// ':'.
class NSURL {
public:
    // Null when `text` is not a URL.
    static std::shared_ptr<NSURL> URLWithString(std::string_view text);

    const std::string& absoluteString() const { return text_; }
    // Empty for a relative URL; as written, not lowered.
    std::string_view scheme() const { return std::string_view(text_).substr(0, schemeLength_); }

    friend bool operator==(const NSURL& a, const NSURL& b) { return a.text_ == b.text_; }

    NSURL(std::string text, std::size_t schemeLength); // use URLWithString

private:
    std::string text_;
    std::size_t schemeLength_;
};
