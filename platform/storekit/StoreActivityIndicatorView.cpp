#include "platform/storekit/StoreActivityIndicatorView.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

StoreActivityIndicatorView::StoreActivityIndicatorView()
    : UIView(CGRectMake(0, 0, side, side)) {
    setAccessibilityIdentifier("storeActivityIndicator");
    setUserInteractionEnabled(false);
}

void StoreActivityIndicatorView::drawContent(cairo_t* cr) const {
    const UIColorComponents color =
        UIColor::secondaryLabelColor().components(traitCollection().userInterfaceStyle);
    const CGRect b = bounds();
    const double cx = b.origin.x + b.size.width / 2;
    const double cy = b.origin.y + b.size.height / 2;
    const double radius = std::min(b.size.width, b.size.height) / 2;
    constexpr int spokes = 12;
    cairo_save(cr);
    cairo_set_line_width(cr, radius * 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < spokes; ++i) {
        double angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        double fade = 0.25 + 0.75 * double(spokes - i) / spokes;
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * fade);
        cairo_move_to(cr, cx + std::cos(angle) * radius * 0.5, cy + std::sin(angle) * radius * 0.5);
        cairo_line_to(cr, cx + std::cos(angle) * radius * 0.92,
                      cy + std::sin(angle) * radius * 0.92);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void StoreActivityIndicatorView::traitCollectionDidChange(const UITraitCollection* previous) {
    UIView::traitCollectionDidChange(previous);
    setNeedsDisplay();
}
