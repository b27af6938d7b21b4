#pragma once

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UITableViewCell.h"

#include <memory>
#include <string>
#include <vector>

// The sign's picture, at the image's proportions. Pictures are drawn to the real signs' scale
// (800 points for a 700 mm sign), so the width limit grows with the image's own width: an
// 800-point image may take half the container in a compact width and 0.3 of it in a regular one.
class ImageTableViewCell : public UITableViewCell {
public:
    ImageTableViewCell() = default;
    ImageTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<UIView> containerView() const;
    std::shared_ptr<UIImageView> signImageView() const;
    std::shared_ptr<NSLayoutConstraint> aspectRatioConstraint() const;
    std::shared_ptr<NSLayoutConstraint> widthConstraint() const;

    // Replaces both constraints from the current image and size class; without an image it
    // leaves them as they are.
    void updateImageConstraints();

    std::vector<NibOutlet> nibOutlets() override;
    void traitCollectionDidChange(const UITraitCollection* previous) override;

private:
    std::weak_ptr<UIView> containerView_;
    std::weak_ptr<UIImageView> signImageView_;
    std::weak_ptr<NSLayoutConstraint> aspectRatioConstraint_;
    std::weak_ptr<NSLayoutConstraint> widthConstraint_;
};
