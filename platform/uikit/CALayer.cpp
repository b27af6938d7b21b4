#include "platform/uikit/CALayer.h"

#include <algorithm>

void CALayer::setCornerRadius(CGFloat radius) {
    radius = std::max<CGFloat>(0, radius);
    if (radius == cornerRadius_) {
        return;
    }
    cornerRadius_ = radius;
    changed();
}

void CALayer::setCornerCurve(const std::string& curve) {
    // Anything but the continuous curve is read as circular, as the platform does.
    const std::string& value =
        curve == kCACornerCurveContinuous ? kCACornerCurveContinuous : kCACornerCurveCircular;
    if (value == cornerCurve_) {
        return;
    }
    cornerCurve_ = value;
    changed();
}

void CALayer::setBorderWidth(CGFloat width) {
    width = std::max<CGFloat>(0, width);
    if (width == borderWidth_) {
        return;
    }
    borderWidth_ = width;
    changed();
}

void CALayer::setBorderColor(std::optional<UIColor> color) {
    if (color == borderColor_) {
        return;
    }
    borderColor_ = std::move(color);
    changed();
}

void CALayer::setMasksToBounds(bool masks) {
    if (masks == masksToBounds_) {
        return;
    }
    masksToBounds_ = masks;
    changed();
}
