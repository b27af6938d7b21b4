#pragma once

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewContentMode.h"

#include <memory>

// Shows a picture. Template pictures are filled with the view's tint colour. The picture is
// not clipped to the bounds unless the view clips its content.
class UIImageView : public UIView {
public:
    UIImageView();
    explicit UIImageView(std::shared_ptr<UIImage> image);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode mode);

    // Where the picture goes in the bounds for the content mode.
    CGRect imageRect() const;

    // The picture's size; none without a picture.
    CGSize intrinsicContentSize() const override;
    void drawContent(cairo_t* cr) const override;
    void tintColorDidChange() override;
    void traitCollectionDidChange(const UITraitCollection* previous) override;

private:
    std::shared_ptr<UIImage> image_;
    UIViewContentMode contentMode_ = UIViewContentMode::scaleToFill;
};
