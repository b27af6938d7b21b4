#include "quiz/ImageTableViewCell.h"

#include "quiz/RequiredOutlet.h"

#include "platform/uikit/UIImage.h"

ImageTableViewCell::ImageTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
}

std::shared_ptr<UIView> ImageTableViewCell::containerView() const {
    return requiredOutlet(containerView_, "ImageTableViewCell", "containerView");
}

std::shared_ptr<UIImageView> ImageTableViewCell::signImageView() const {
    return requiredOutlet(signImageView_, "ImageTableViewCell", "signImageView");
}

std::shared_ptr<NSLayoutConstraint> ImageTableViewCell::aspectRatioConstraint() const {
    return requiredOutlet(aspectRatioConstraint_, "ImageTableViewCell", "aspectRatioConstraint");
}

std::shared_ptr<NSLayoutConstraint> ImageTableViewCell::widthConstraint() const {
    return requiredOutlet(widthConstraint_, "ImageTableViewCell", "widthConstraint");
}

std::vector<NibOutlet> ImageTableViewCell::nibOutlets() {
    return {outlet("containerView", containerView_), outlet("signImageView", signImageView_),
            outlet("aspectRatioConstraint", aspectRatioConstraint_),
            outlet("widthConstraint", widthConstraint_)};
}

void ImageTableViewCell::updateImageConstraints() {
    auto imageView = signImageView();
    std::shared_ptr<UIImage> image = imageView->image();
    if (!image) {
        return;
    }
    CGSize size = image->size();
    if (size.width <= 0 || size.height <= 0) {
        return;
    }

    // The old constraint is released once deactivated: the view held the only strong reference.
    aspectRatioConstraint()->setActive(false);
    auto aspect = NSLayoutConstraint::constraintWithItem(
        imageView->layoutItem(), NSLayoutAttribute::height, NSLayoutRelation::equal,
        imageView->layoutItem(), NSLayoutAttribute::width, size.height / size.width, 0);
    aspect->setActive(true);
    aspectRatioConstraint_ = aspect;

    CGFloat share =
        traitCollection().horizontalSizeClass == UIUserInterfaceSizeClass::regular ? 0.3 : 0.5;
    widthConstraint()->setActive(false);
    auto width = NSLayoutConstraint::constraintWithItem(
        imageView->layoutItem(), NSLayoutAttribute::width, NSLayoutRelation::lessThanOrEqual,
        containerView()->layoutItem(), NSLayoutAttribute::width, size.width / 800 * share, 0);
    width->setActive(true);
    widthConstraint_ = width;
}

void ImageTableViewCell::traitCollectionDidChange(const UITraitCollection* previous) {
    UITableViewCell::traitCollectionDidChange(previous);
    updateImageConstraints();
}
