#pragma once

#include "platform/uikit/NSRange.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using NSAttributedStringKey = std::string;
inline const NSAttributedStringKey NSFontAttributeName = "NSFont";
inline const NSAttributedStringKey NSForegroundColorAttributeName = "NSColor";

using NSAttributeValue = std::variant<UIFont, UIColor>;
using NSAttributes = std::map<NSAttributedStringKey, NSAttributeValue>;

// Text with runs of attributes. Indices, lengths and ranges count UTF-16 code units, as the
// platform's strings do: "Знак" has length 4, an emoji outside the Basic Multilingual Plane 2.
// A range that ends inside such a pair is kept as given; when the text is shown, the boundary
// falls before the whole character.
class NSAttributedString {
public:
    // One stretch of text with the same attributes. Runs cover the text without gaps, and
    // neighbouring runs differ.
    struct Run {
        NSRange range;
        NSAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    NSAttributedString() = default;
    // Invalid UTF-8 becomes U+FFFD.
    explicit NSAttributedString(std::string_view string, NSAttributes attributes = {});
    virtual ~NSAttributedString() = default;
    NSAttributedString(const NSAttributedString&) = default;
    NSAttributedString& operator=(const NSAttributedString&) = default;

    std::string string() const; // UTF-8
    const std::u16string& utf16() const { return text_; }
    NSUInteger length() const { return text_.size(); }

    // Out-of-range indices are a fatal error, as they raise on the platform.
    const NSAttributes& attributesAtIndex(NSUInteger index,
                                          NSRange* effectiveRange = nullptr) const;
    std::optional<NSAttributeValue> attribute(const NSAttributedStringKey& name, NSUInteger index,
                                              NSRange* effectiveRange = nullptr) const;
    NSAttributedString attributedSubstringFromRange(NSRange range) const;
    const std::vector<Run>& runs() const { return runs_; }

    bool operator==(const NSAttributedString& other) const {
        return text_ == other.text_ && runs_ == other.runs_;
    }

    static std::u16string utf16FromUTF8(std::string_view utf8);
    static std::string utf8FromUTF16(std::u16string_view utf16);

protected:
    void checkRange(NSRange range, const char* operation) const;
    std::size_t splitRunAt(NSUInteger index); // index of the run starting at `index`
    void coalesceRuns();

    std::u16string text_;
    std::vector<Run> runs_;
};
