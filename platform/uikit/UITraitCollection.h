#pragma once

#include "platform/uikit/CGGeometry.h"

enum class UIUserInterfaceStyle { unspecified, light, dark };
enum class UIUserInterfaceSizeClass { unspecified, compact, regular };

// The environment a view is shown in. A window sets it on its root; subviews inherit it.
struct UITraitCollection {
    UIUserInterfaceStyle userInterfaceStyle = UIUserInterfaceStyle::light;
    UIUserInterfaceSizeClass horizontalSizeClass = UIUserInterfaceSizeClass::compact;
    CGFloat displayScale = 1;

    bool operator==(const UITraitCollection&) const = default;

    // Whether colours resolve differently in the two collections.
    bool
    hasDifferentColorAppearanceComparedToTraitCollection(const UITraitCollection& other) const {
        return userInterfaceStyle != other.userInterfaceStyle;
    }
};
