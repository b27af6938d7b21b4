#pragma once

#include "platform/uikit/UIView.h"

#include <functional>
#include <memory>
#include <string>

class UIImage;
class UIImageView;
class UILabel;

// The tappable view of a bar button: a picture, a title, or the back button's chevron and
// title, in the tint colour. It takes every touch in its area and dims while pressed.
class BarButtonView final : public UIView {
public:
    static constexpr CGFloat chevronWidth = 18;
    static constexpr CGFloat imageSide = 24;

    BarButtonView();

    void setTitle(const std::string& title, bool bold = false);
    void setImage(std::shared_ptr<UIImage> image);
    void setShowsChevron(bool shows);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return label_; }
    // The width the title needs alone, without the chevron.
    CGFloat titleWidth() const;

    std::function<void(BarButtonView& sender)> onTap;

    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;
    std::shared_ptr<UIView> hitTest(CGPoint point) override;
    void touchesBegan(const UITouchSet& touches) override;
    void touchesMoved(const UITouchSet& touches) override;
    void touchesEnded(const UITouchSet& touches) override;
    void touchesCancelled(const UITouchSet& touches) override;

private:
    bool touchInside(const UITouch& touch) const;
    void setPressed(bool pressed);

    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImageView> chevron_;
    bool enabled_ = true;
    bool pressed_ = false;
};
