#include "platform/uikit/NibValues.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace nib {

namespace {

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) {
            ++i;
        }
        std::size_t start = i;
        while (i < text.size() && !(text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) {
            ++i;
        }
        if (i > start) {
            result.push_back(text.substr(start, i - start));
        }
    }
    return result;
}

std::optional<int> hexByte(std::string_view two) {
    int value = 0;
    auto [end, error] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
    if (error != std::errc() || end != two.data() + two.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> parseBool(std::string_view text) {
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return std::nullopt;
}

std::optional<std::vector<double>> parseNumbers(std::string_view text, std::size_t count) {
    auto parts = words(text);
    if (parts.size() != count) {
        return std::nullopt;
    }
    std::vector<double> values;
    for (auto part : parts) {
        auto value = parseNumber(part);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

std::optional<UIColor> parseColor(std::string_view text) {
    if (text.starts_with("#") && (text.size() == 7 || text.size() == 9)) {
        double components[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
            auto byte = hexByte(text.substr(1 + 2 * i, 2));
            if (!byte) {
                return std::nullopt;
            }
            components[i] = *byte / 255.0;
        }
        return UIColor::colorWithRed(components[0], components[1], components[2], components[3]);
    }
    if (text.starts_with("named:")) {
        return UIColor::colorNamed(text.substr(6));
    }

    static const std::pair<std::string_view, UIColor (*)()> system[] = {
        {"black", UIColor::blackColor},
        {"white", UIColor::whiteColor},
        {"clear", UIColor::clearColor},
        {"label", UIColor::labelColor},
        {"secondaryLabel", UIColor::secondaryLabelColor},
        {"tertiaryLabel", UIColor::tertiaryLabelColor},
        {"systemBackground", UIColor::systemBackgroundColor},
        {"secondarySystemBackground", UIColor::secondarySystemBackgroundColor},
        {"systemGroupedBackground", UIColor::systemGroupedBackgroundColor},
        {"systemGray", UIColor::systemGrayColor},
        {"systemGray3", UIColor::systemGray3Color},
        {"systemGray5", UIColor::systemGray5Color},
        {"systemBlue", UIColor::systemBlueColor},
        {"systemGreen", UIColor::systemGreenColor},
        {"systemRed", UIColor::systemRedColor},
        {"separator", UIColor::separatorColor},
    };
    for (const auto& [name, make] : system) {
        if (name == text) {
            return make();
        }
    }
    return std::nullopt;
}

std::optional<UIFont> parseFont(std::string_view text) {
    static const std::pair<std::string_view, UIFontTextStyle> styles[] = {
        {"largeTitle", UIFontTextStyle::largeTitle}, {"title1", UIFontTextStyle::title1},
        {"title2", UIFontTextStyle::title2},         {"title3", UIFontTextStyle::title3},
        {"headline", UIFontTextStyle::headline},     {"body", UIFontTextStyle::body},
        {"callout", UIFontTextStyle::callout},       {"subheadline", UIFontTextStyle::subheadline},
        {"footnote", UIFontTextStyle::footnote},     {"caption1", UIFontTextStyle::caption1},
        {"caption2", UIFontTextStyle::caption2},
    };
    for (const auto& [name, style] : styles) {
        if (name == text) {
            return UIFont::preferredFontForTextStyle(style);
        }
    }

    static const std::pair<std::string_view, UIFontWeight> weights[] = {
        {"regular", UIFontWeightRegular},
        {"medium", UIFontWeightMedium},
        {"semibold", UIFontWeightSemibold},
        {"bold", UIFontWeightBold},
    };
    auto parts = words(text);
    if (parts.empty() || parts.size() > 2) {
        return std::nullopt;
    }
    auto size = parseNumber(parts[0]);
    if (!size || *size <= 0) {
        return std::nullopt;
    }
    UIFontWeight weight = UIFontWeightRegular;
    if (parts.size() == 2) {
        bool known = false;
        for (const auto& [name, value] : weights) {
            if (name == parts[1]) {
                weight = value;
                known = true;
            }
        }
        if (!known) {
            return std::nullopt;
        }
    }
    return UIFont::systemFontOfSize(*size, weight);
}

} // namespace nib
