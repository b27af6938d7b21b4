#pragma once

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSParagraphStyle.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIView.h"

#include <memory>
#include <string>
#include <string_view>

class TextLayout;

// Read-only text. Plain text takes the label's font and colour; attributed text keeps its own
// runs, and runs without a font or a colour take the label's, so `font` and `textColor` can
// still be set after the attributed text.
//
// Text is centred vertically in the bounds. A label whose number of lines is not 1 wraps at
// its width and tells the layout engine its height for a width.
class UILabel : public UIView {
public:
    UILabel();
    explicit UILabel(CGRect frame);

    // UTF-8; empty when the label has no text.
    std::string text() const;
    void setText(std::string_view text);
    // Null when the label has no text.
    const std::shared_ptr<const NSAttributedString>& attributedText() const { return content_; }
    void setAttributedText(const NSAttributedString& text);
    void setAttributedText(std::shared_ptr<const NSAttributedString> text);

    const UIFont& font() const { return font_; }
    void setFont(const UIFont& font);
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(const UIColor& color);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    // 0: as many as the text needs.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(NSLineBreakMode mode);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Unwrapped lines, up to the line limit; zero without text.
    CGSize intrinsicContentSize() const override;
    // Wrapped at `width` when the label has more than one line.
    CGSize intrinsicContentSizeForWidth(CGFloat width) const override;
    CGSize sizeThatFits(CGSize size) const override;

    void drawContent(cairo_t* cr) const override;
    void traitCollectionDidChange(const UITraitCollection* previous) override;

    // The layout the label measures and draws with, at a given width (<= 0: unwrapped).
    std::shared_ptr<const TextLayout> textLayout(CGFloat width, int numberOfLines) const;

private:
    void contentChanged();

    std::shared_ptr<const NSAttributedString> content_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::labelColor();
    NSTextAlignment alignment_ = NSTextAlignment::natural;
    int numberOfLines_ = 1;
    NSLineBreakMode lineBreakMode_ = NSLineBreakMode::byTruncatingTail;
    bool enabled_ = true;
};
