#pragma once

#include "platform/uikit/UIPresentationController.h"

#include <memory>
#include <optional>

// A presentation anchored at a source view in the regular width (as action sheets are); in the
// compact width it shows as a sheet from the bottom.
class UIPopoverPresentationController final : public UIPresentationController {
public:
    static constexpr CGFloat popoverWidth = 320;
    static constexpr CGFloat anchorGap = 8;

    using UIPresentationController::UIPresentationController;

    std::shared_ptr<UIView> sourceView() const { return sourceView_.lock(); }
    void setSourceView(const std::shared_ptr<UIView>& view) { sourceView_ = view; }
    // In the source view's coordinates; empty: its bounds.
    const std::optional<CGRect>& sourceRect() const { return sourceRect_; }
    void setSourceRect(std::optional<CGRect> rect) { sourceRect_ = rect; }

    // Whether the screen is anchored now: regular width and a source view in the same window.
    bool isAnchored() const;
    // The source rectangle in the container's coordinates (valid when anchored).
    CGRect anchorRectInContainer() const;
    // Where a card of `size` goes: below the anchor when it fits, else above, kept inside the
    // container's safe area.
    CGRect cardFrameForSize(CGSize size) const;

    CGRect frameOfPresentedViewInContainerView() const override;

private:
    std::weak_ptr<UIView> sourceView_;
    std::optional<CGRect> sourceRect_;
};
