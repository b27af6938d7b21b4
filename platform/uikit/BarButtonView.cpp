#include "platform/uikit/BarButtonView.h"

#include "platform/foundation/KeepAlive.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <algorithm>

namespace {

// Touches this far outside the button still count, as on the phone.
constexpr CGFloat touchSlop = 8;

} // namespace

BarButtonView::BarButtonView()
    : label_(std::make_shared<UILabel>())
    , imageView_(std::make_shared<UIImageView>())
    , chevron_(std::make_shared<UIImageView>(UIImage::systemImageNamed("chevron.backward"))) {
    label_->setTextColor(UIColor::systemBlueColor());
    label_->setHidden(true);
    imageView_->setHidden(true);
    imageView_->setContentMode(UIViewContentMode::scaleAspectFit);
    chevron_->setHidden(true);
    chevron_->setContentMode(UIViewContentMode::scaleAspectFit);
    addSubview(chevron_);
    addSubview(imageView_);
    addSubview(label_);
}

void BarButtonView::setTitle(const std::string& title, bool bold) {
    label_->setText(title);
    label_->setFont(
        UIFont::systemFontOfSize(17, bold ? UIFontWeightSemibold : UIFontWeightRegular));
    label_->setHidden(title.empty());
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void BarButtonView::setImage(std::shared_ptr<UIImage> image) {
    imageView_->setHidden(image == nullptr);
    imageView_->setImage(std::move(image));
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void BarButtonView::setShowsChevron(bool shows) {
    chevron_->setHidden(!shows);
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void BarButtonView::setEnabled(bool enabled) {
    enabled_ = enabled;
    setAlpha(enabled ? 1 : 0.35);
}

CGFloat BarButtonView::titleWidth() const {
    return label_->isHidden() ? 0 : std::ceil(label_->intrinsicContentSize().width);
}

CGSize BarButtonView::intrinsicContentSize() const {
    CGFloat width = 0;
    if (!chevron_->isHidden()) {
        width += chevronWidth + 4;
    }
    if (!imageView_->isHidden()) {
        width += imageSide;
    }
    if (!label_->isHidden()) {
        width += (imageView_->isHidden() ? 0 : 4) + titleWidth();
    }
    return {std::max<CGFloat>(width, 22), 44};
}

CGSize BarButtonView::sizeThatFits(CGSize) const {
    return intrinsicContentSize();
}

void BarButtonView::layoutSubviews() {
    CGRect b = bounds();
    CGFloat x = 0;
    if (!chevron_->isHidden()) {
        chevron_->setFrame(CGRectMake(x, (b.size.height - 22) / 2, chevronWidth, 22));
        x += chevronWidth + 4;
    }
    if (!imageView_->isHidden()) {
        imageView_->setFrame(CGRectMake(x, (b.size.height - imageSide) / 2, imageSide, imageSide));
        x += imageSide + 4;
    }
    if (!label_->isHidden()) {
        label_->setFrame(CGRectMake(x, 0, std::max<CGFloat>(0, b.size.width - x), b.size.height));
    }
}

std::shared_ptr<UIView> BarButtonView::hitTest(CGPoint point) {
    if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01) {
        return nullptr;
    }
    CGRect area = CGRectInset(bounds(), -touchSlop, 0);
    return CGRectContainsPoint(area, point) ? sharedFromThis() : nullptr;
}

bool BarButtonView::touchInside(const UITouch& touch) const {
    CGPoint point = touch.locationInView(this);
    return CGRectContainsPoint(CGRectInset(bounds(), -touchSlop * 3, -touchSlop * 3), point);
}

void BarButtonView::setPressed(bool pressed) {
    if (pressed == pressed_) {
        return;
    }
    pressed_ = pressed;
    for (UIView* view : {static_cast<UIView*>(label_.get()), static_cast<UIView*>(imageView_.get()),
                         static_cast<UIView*>(chevron_.get())}) {
        view->setAlpha(pressed ? 0.3 : 1);
    }
}

void BarButtonView::touchesBegan(const UITouchSet&) {
    if (enabled_) {
        setPressed(true);
    }
}

void BarButtonView::touchesMoved(const UITouchSet& touches) {
    if (enabled_) {
        setPressed(touchInside(*touches.front()));
    }
}

void BarButtonView::touchesEnded(const UITouchSet& touches) {
    bool inside = enabled_ && touchInside(*touches.front());
    setPressed(false);
    if (inside && onTap) {
        // The tap may remove this view from its bar.
        auto alive = keepAlive(*this);
        auto handler = onTap;
        handler(*this);
    }
}

void BarButtonView::touchesCancelled(const UITouchSet&) {
    setPressed(false);
}
