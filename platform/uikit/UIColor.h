#pragma once

#include "platform/uikit/UITraitCollection.h"

#include <optional>
#include <string_view>

// Straight (not premultiplied) RGBA, each component in 0...1.
struct UIColorComponents {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    bool operator==(const UIColorComponents&) const = default;
};

// A colour as a cheap value. Dynamic colours (system and asset colours) carry a light and a dark
// value and are resolved against the appearance at drawing time; fixed colours carry the same
// value twice.
class UIColor {
public:
    // Transparent black, as a default-constructed value.
    UIColor() = default;

    static UIColor colorWithRed(double red, double green, double blue, double alpha = 1);
    static UIColor colorWithWhite(double white, double alpha = 1);
    static UIColor dynamicColor(UIColorComponents light, UIColorComponents dark);

    static UIColor blackColor();
    static UIColor whiteColor();
    static UIColor clearColor();

    static UIColor labelColor();
    static UIColor secondaryLabelColor();
    static UIColor tertiaryLabelColor();
    static UIColor systemBackgroundColor();
    static UIColor secondarySystemBackgroundColor();
    static UIColor systemGroupedBackgroundColor();
    static UIColor systemGrayColor();
    static UIColor systemGray3Color();
    static UIColor systemGray5Color();
    static UIColor systemBlueColor();
    static UIColor systemGreenColor();
    static UIColor systemRedColor();
    static UIColor separatorColor();

    // A colour of the asset catalogue, resources/Assets/Colors/<name>.xml; nothing when the
    // catalogue has no such colour or its file cannot be read.
    static std::optional<UIColor> colorNamed(std::string_view name);
    // The colour a named-colour file holds (resources/Assets/Colors/README.md); nothing when the
    // contents are not one.
    static std::optional<UIColor> colorWithNamedColorFile(std::string_view contents);

    // The same colour (both appearances) with its alpha replaced.
    UIColor colorWithAlphaComponent(double alpha) const;

    // A fixed colour holding the value for the collection's appearance.
    UIColor resolvedColor(const UITraitCollection& traits) const;
    // Unspecified resolves as light.
    const UIColorComponents& components(UIUserInterfaceStyle style) const;
    const UIColorComponents& light() const { return light_; }
    const UIColorComponents& dark() const { return dark_; }
    bool isDynamic() const { return light_ != dark_; }

    // Component-wise blend in each appearance (t = 0 gives `from`), for animating colours.
    static UIColor interpolate(const UIColor& from, const UIColor& to, double t);

    bool operator==(const UIColor&) const = default;

private:
    UIColor(UIColorComponents light, UIColorComponents dark)
        : light_(light)
        , dark_(dark) {}

    UIColorComponents light_;
    UIColorComponents dark_;
};
