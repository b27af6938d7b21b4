#pragma once

#include "platform/uikit/NSAttributedString.h"

#include <functional>

// Ranges as in NSAttributedString: UTF-16 code units. A range beyond the end is a fatal error.
class NSMutableAttributedString : public NSAttributedString {
public:
    using NSAttributedString::NSAttributedString;
    NSMutableAttributedString() = default;
    explicit NSMutableAttributedString(const NSAttributedString& other)
        : NSAttributedString(other) {}

    void appendAttributedString(const NSAttributedString& string);
    void insertAttributedString(const NSAttributedString& string, NSUInteger index);
    // The new characters take the attributes of the first replaced one (or of the one before,
    // when nothing is replaced).
    void replaceCharactersInRange(NSRange range, std::string_view string);
    void deleteCharactersInRange(NSRange range);

    void setAttributes(const NSAttributes& attributes, NSRange range);
    void addAttribute(const NSAttributedStringKey& name, const NSAttributeValue& value,
                      NSRange range);
    void addAttributes(const NSAttributes& attributes, NSRange range);
    void removeAttribute(const NSAttributedStringKey& name, NSRange range);

private:
    void editAttributes(NSRange range, const std::function<void(NSAttributes&)>& edit);
    void replace(NSRange range, const NSAttributedString& replacement);
};
