#include "platform/uikit/UILabel.h"

#include "platform/uikit/TextLayoutCache.h"

#include <algorithm>
#include <cmath>

UILabel::UILabel()
    : UIView() {
}

UILabel::UILabel(CGRect frame)
    : UIView(frame) {
}

std::string UILabel::text() const {
    return content_ ? content_->string() : std::string();
}

void UILabel::setText(std::string_view text) {
    if (text.empty()) {
        content_.reset();
    } else {
        content_ = std::make_shared<const NSAttributedString>(text);
    }
    contentChanged();
}

void UILabel::setAttributedText(const NSAttributedString& text) {
    setAttributedText(std::make_shared<const NSAttributedString>(text));
}

void UILabel::setAttributedText(std::shared_ptr<const NSAttributedString> text) {
    content_ = text && text->length() > 0 ? std::move(text) : nullptr;
    contentChanged();
}

void UILabel::setFont(const UIFont& font) {
    if (font == font_) {
        return;
    }
    font_ = font;
    contentChanged();
}

void UILabel::setTextColor(const UIColor& color) {
    if (color == textColor_) {
        return;
    }
    textColor_ = color;
    setNeedsDisplay();
}

void UILabel::setTextAlignment(NSTextAlignment alignment) {
    if (alignment == alignment_) {
        return;
    }
    alignment_ = alignment;
    setNeedsDisplay();
}

void UILabel::setNumberOfLines(int lines) {
    lines = std::max(lines, 0);
    if (lines == numberOfLines_) {
        return;
    }
    numberOfLines_ = lines;
    contentChanged();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    if (mode == lineBreakMode_) {
        return;
    }
    lineBreakMode_ = mode;
    contentChanged();
}

void UILabel::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    setNeedsDisplay();
}

void UILabel::contentChanged() {
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

std::shared_ptr<const TextLayout> UILabel::textLayout(CGFloat width, int numberOfLines) const {
    TextLayoutRequest request;
    request.text = content_;
    request.font = font_;
    request.width = width;
    request.numberOfLines = numberOfLines;
    request.lineBreakMode = lineBreakMode_;
    request.alignment = alignment_;
    request.appearance = traitCollection().userInterfaceStyle;
    request.scale = traitCollection().displayScale > 0 ? traitCollection().displayScale : 1;
    return TextLayoutCache::shared().layout(request);
}

CGSize UILabel::intrinsicContentSize() const {
    if (!content_) {
        return {0, 0};
    }
    return textLayout(0, numberOfLines_)->size();
}

CGSize UILabel::intrinsicContentSizeForWidth(CGFloat width) const {
    if (!content_) {
        return {0, 0};
    }
    if (width <= 0 || numberOfLines_ == 1) {
        return intrinsicContentSize();
    }
    return textLayout(width, numberOfLines_)->size();
}

CGSize UILabel::sizeThatFits(CGSize size) const {
    if (!content_) {
        return {0, 0};
    }
    CGFloat width = numberOfLines_ != 1 && size.width > 0 ? size.width : 0;
    return textLayout(width, numberOfLines_)->size();
}

void UILabel::drawContent(cairo_t* cr) const {
    if (!content_) {
        return;
    }
    CGRect bounds = this->bounds();
    if (bounds.size.width <= 0 || bounds.size.height <= 0) {
        return;
    }
    auto layout = textLayout(bounds.size.width, numberOfLines_);
    // Too short for every line: show the lines that fit, truncated as the label truncates.
    if (layout->lineCount() > 1 && layout->size().height > bounds.size.height + 0.5) {
        CGFloat lineHeight = layout->size().height / layout->lineCount();
        int fitting = std::max(1, int(std::floor((bounds.size.height + 0.5) / lineHeight)));
        if (fitting < layout->lineCount()) {
            layout = textLayout(bounds.size.width, fitting);
        }
    }
    UIColorComponents color = textColor_.components(traitCollection().userInterfaceStyle);
    if (!enabled_) {
        color.alpha *= 0.45;
    }
    CGFloat y = bounds.origin.y + (bounds.size.height - layout->size().height) / 2;
    layout->draw(cr, {bounds.origin.x, y}, color);
}

void UILabel::traitCollectionDidChange(const UITraitCollection* previous) {
    UIView::traitCollectionDidChange(previous);
    if (previous && *previous != traitCollection()) {
        setNeedsDisplay();
    }
}
