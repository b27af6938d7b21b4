#include "platform/uikit/UIImageView.h"

#include <algorithm>

UIImageView::UIImageView()
    : UIView() {
}

UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIView() {
    image_ = std::move(image);
    if (image_) {
        setFrame({{0, 0}, image_->size()});
    }
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    if (image == image_) {
        return;
    }
    image_ = std::move(image);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void UIImageView::setContentMode(UIViewContentMode mode) {
    if (mode == contentMode_) {
        return;
    }
    contentMode_ = mode;
    setNeedsDisplay();
}

CGSize UIImageView::intrinsicContentSize() const {
    if (!image_) {
        return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
    }
    return image_->size();
}

CGRect UIImageView::imageRect() const {
    CGRect bounds = this->bounds();
    if (!image_) {
        return bounds;
    }
    CGSize size = image_->size();
    const CGFloat x = bounds.origin.x, y = bounds.origin.y;
    const CGFloat w = bounds.size.width, h = bounds.size.height;
    switch (contentMode_) {
    case UIViewContentMode::scaleToFill:
    case UIViewContentMode::redraw:
        return bounds;
    case UIViewContentMode::scaleAspectFit:
    case UIViewContentMode::scaleAspectFill: {
        if (size.width <= 0 || size.height <= 0) {
            return bounds;
        }
        CGFloat sx = w / size.width, sy = h / size.height;
        CGFloat s =
            contentMode_ == UIViewContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        CGSize scaled{size.width * s, size.height * s};
        return {{x + (w - scaled.width) / 2, y + (h - scaled.height) / 2}, scaled};
    }
    case UIViewContentMode::center:
        return {{x + (w - size.width) / 2, y + (h - size.height) / 2}, size};
    case UIViewContentMode::top:
        return {{x + (w - size.width) / 2, y}, size};
    case UIViewContentMode::bottom:
        return {{x + (w - size.width) / 2, y + h - size.height}, size};
    case UIViewContentMode::left:
        return {{x, y + (h - size.height) / 2}, size};
    case UIViewContentMode::right:
        return {{x + w - size.width, y + (h - size.height) / 2}, size};
    case UIViewContentMode::topLeft:
        return {{x, y}, size};
    case UIViewContentMode::topRight:
        return {{x + w - size.width, y}, size};
    case UIViewContentMode::bottomLeft:
        return {{x, y + h - size.height}, size};
    case UIViewContentMode::bottomRight:
        return {{x + w - size.width, y + h - size.height}, size};
    }
    return bounds;
}

void UIImageView::drawContent(cairo_t* cr) const {
    if (!image_) {
        return;
    }
    std::optional<UIColorComponents> tint;
    if (image_->drawsAsTemplate()) {
        tint = tintColor().components(traitCollection().userInterfaceStyle);
    }
    image_->drawInRect(cr, imageRect(), tint);
}

void UIImageView::tintColorDidChange() {
    UIView::tintColorDidChange();
    if (image_ && image_->drawsAsTemplate()) {
        setNeedsDisplay();
    }
}

void UIImageView::traitCollectionDidChange(const UITraitCollection* previous) {
    UIView::traitCollectionDidChange(previous);
    if (previous && *previous != traitCollection()) {
        setNeedsDisplay();
    }
}
