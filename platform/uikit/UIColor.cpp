#include "platform/uikit/UIColor.h"

#include "platform/uikit/AssetCatalog.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr UIColorComponents rgb(int red, int green, int blue, double alpha = 1) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<UIColorComponents> parseHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) {
        return std::nullopt;
    }
    if (text[0] != '#') {
        return std::nullopt;
    }
    int values[4] = {0, 0, 0, 255};
    for (std::size_t i = 1, component = 0; i < text.size(); i += 2, ++component) {
        int value = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            char c = text[j];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        values[component] = value;
    }
    return UIColorComponents{values[0] / 255.0, values[1] / 255.0, values[2] / 255.0,
                             values[3] / 255.0};
}

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

UIColorComponents mix(const UIColorComponents& a, const UIColorComponents& b, double t) {
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
            a.blue + (b.blue - a.blue) * t, a.alpha + (b.alpha - a.alpha) * t};
}

} // namespace

UIColor UIColor::colorWithRed(double red, double green, double blue, double alpha) {
    UIColorComponents c{clamp01(red), clamp01(green), clamp01(blue), clamp01(alpha)};
    return UIColor(c, c);
}

UIColor UIColor::colorWithWhite(double white, double alpha) {
    return colorWithRed(white, white, white, alpha);
}

UIColor UIColor::dynamicColor(UIColorComponents light, UIColorComponents dark) {
    return UIColor(light, dark);
}

// The system colours carry the platform's well-known light and dark values.
UIColor UIColor::blackColor() {
    return colorWithWhite(0);
}
UIColor UIColor::whiteColor() {
    return colorWithWhite(1);
}
UIColor UIColor::clearColor() {
    return colorWithWhite(0, 0);
}
UIColor UIColor::labelColor() {
    return UIColor(rgb(0, 0, 0), rgb(255, 255, 255));
}
UIColor UIColor::secondaryLabelColor() {
    return UIColor(rgb(60, 60, 67, 0.6), rgb(235, 235, 245, 0.6));
}
UIColor UIColor::tertiaryLabelColor() {
    return UIColor(rgb(60, 60, 67, 0.3), rgb(235, 235, 245, 0.3));
}
UIColor UIColor::systemBackgroundColor() {
    return UIColor(rgb(255, 255, 255), rgb(0, 0, 0));
}
UIColor UIColor::secondarySystemBackgroundColor() {
    return UIColor(rgb(242, 242, 247), rgb(28, 28, 30));
}
UIColor UIColor::systemGroupedBackgroundColor() {
    return UIColor(rgb(242, 242, 247), rgb(0, 0, 0));
}
UIColor UIColor::systemGrayColor() {
    return UIColor(rgb(142, 142, 147), rgb(142, 142, 147));
}
UIColor UIColor::systemGray3Color() {
    return UIColor(rgb(199, 199, 204), rgb(72, 72, 74));
}
UIColor UIColor::systemGray5Color() {
    return UIColor(rgb(229, 229, 234), rgb(44, 44, 46));
}
UIColor UIColor::systemBlueColor() {
    return UIColor(rgb(0, 122, 255), rgb(10, 132, 255));
}
UIColor UIColor::systemGreenColor() {
    return UIColor(rgb(52, 199, 89), rgb(48, 209, 88));
}
UIColor UIColor::systemRedColor() {
    return UIColor(rgb(255, 59, 48), rgb(255, 69, 58));
}
UIColor UIColor::separatorColor() {
    return UIColor(rgb(60, 60, 67, 0.29), rgb(84, 84, 88, 0.6));
}

std::optional<UIColor> UIColor::colorNamed(std::string_view name) {
    auto path = AssetCatalog::colorPath(name);
    if (!path) {
        return std::nullopt;
    }
    // Parsed once per file: interface files ask for the same few colours over and over.
    static std::map<std::string, UIColor> cache;
    if (auto it = cache.find(path->string()); it != cache.end()) {
        return it->second;
    }

    pugi::xml_document document;
    if (!document.load_file(path->c_str())) {
        return std::nullopt;
    }
    pugi::xml_node node = document.child("color");
    auto light = parseHex(node.attribute("light").as_string());
    if (!light) {
        return std::nullopt;
    }
    std::optional<UIColorComponents> dark = light;
    if (pugi::xml_attribute attribute = node.attribute("dark")) {
        dark = parseHex(attribute.as_string());
        if (!dark) {
            return std::nullopt;
        }
    }
    UIColor color(*light, *dark);
    cache.emplace(path->string(), color);
    return color;
}

UIColor UIColor::colorWithAlphaComponent(double alpha) const {
    UIColor color = *this;
    color.light_.alpha = clamp01(alpha);
    color.dark_.alpha = clamp01(alpha);
    return color;
}

UIColor UIColor::resolvedColor(const UITraitCollection& traits) const {
    const UIColorComponents& c = components(traits.userInterfaceStyle);
    return UIColor(c, c);
}

const UIColorComponents& UIColor::components(UIUserInterfaceStyle style) const {
    return style == UIUserInterfaceStyle::dark ? dark_ : light_;
}

UIColor UIColor::interpolate(const UIColor& from, const UIColor& to, double t) {
    return UIColor(mix(from.light_, to.light_, t), mix(from.dark_, to.dark_, t));
}
