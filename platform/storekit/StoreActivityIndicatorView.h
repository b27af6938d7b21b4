#pragma once

#include "platform/uikit/UIView.h"

// The sheet's progress indicator: twelve spokes fading round the circle. It stands still, so
// that a sheet waiting for its page costs no frames.
class StoreActivityIndicatorView final : public UIView {
public:
    static constexpr CGFloat side = 28;

    StoreActivityIndicatorView();
    CGSize intrinsicContentSize() const override { return {side, side}; }
    void drawContent(cairo_t* cr) const override;
    void traitCollectionDidChange(const UITraitCollection* previous) override;
};
