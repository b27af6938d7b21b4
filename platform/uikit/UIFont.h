#pragma once

#include "platform/uikit/CGGeometry.h"

#include <string>

typedef struct _PangoFontDescription PangoFontDescription;

// Weights on the platform's scale, from -1 (ultra light) to 1 (black).
using UIFontWeight = CGFloat;
inline constexpr UIFontWeight UIFontWeightRegular = 0.0;
inline constexpr UIFontWeight UIFontWeightMedium = 0.23;
inline constexpr UIFontWeight UIFontWeightSemibold = 0.3;
inline constexpr UIFontWeight UIFontWeightBold = 0.4;

enum class UIFontTextStyle {
    largeTitle,
    title1,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption1,
    caption2,
};
inline constexpr UIFontTextStyle UIFontTextStyleLargeTitle = UIFontTextStyle::largeTitle;
inline constexpr UIFontTextStyle UIFontTextStyleTitle1 = UIFontTextStyle::title1;
inline constexpr UIFontTextStyle UIFontTextStyleTitle2 = UIFontTextStyle::title2;
inline constexpr UIFontTextStyle UIFontTextStyleTitle3 = UIFontTextStyle::title3;
inline constexpr UIFontTextStyle UIFontTextStyleHeadline = UIFontTextStyle::headline;
inline constexpr UIFontTextStyle UIFontTextStyleBody = UIFontTextStyle::body;
inline constexpr UIFontTextStyle UIFontTextStyleCallout = UIFontTextStyle::callout;
inline constexpr UIFontTextStyle UIFontTextStyleSubheadline = UIFontTextStyle::subheadline;
inline constexpr UIFontTextStyle UIFontTextStyleFootnote = UIFontTextStyle::footnote;
inline constexpr UIFontTextStyle UIFontTextStyleCaption1 = UIFontTextStyle::caption1;
inline constexpr UIFontTextStyle UIFontTextStyleCaption2 = UIFontTextStyle::caption2;

// The system font at a size and weight: Inter, with DejaVu Sans for what Inter lacks or when
// it is not installed. A cheap value; sizes are in points.
class UIFont {
public:
    // 17-point regular, the body size.
    UIFont() = default;
    static UIFont systemFontOfSize(CGFloat size, UIFontWeight weight = UIFontWeightRegular);
    static UIFont boldSystemFontOfSize(CGFloat size) {
        return systemFontOfSize(size, UIFontWeightBold);
    }
    // At the default text size: the large title is 34 points, the body 17.
    static UIFont preferredFontForTextStyle(UIFontTextStyle style);

    CGFloat pointSize() const { return pointSize_; }
    UIFontWeight weight() const { return weight_; }
    UIFont withSize(CGFloat size) const { return UIFont(size, weight_); }
    static const char* familyName() { return "Inter"; }

    // The distance between baselines of single-spaced text, and the parts above and below the
    // baseline, in points.
    CGFloat lineHeight() const;
    CGFloat ascender() const;
    CGFloat descender() const; // negative, as on the platform

    // A new Pango description of the font; the caller frees it with pango_font_description_free.
    PangoFontDescription* newPangoDescription() const;
    // The nearest of Pango's weights (400, 500, 600, 700, ...).
    int pangoWeight() const;

    bool operator==(const UIFont&) const = default;

private:
    UIFont(CGFloat size, UIFontWeight weight)
        : pointSize_(size)
        , weight_(weight) {}

    CGFloat pointSize_ = 17;
    UIFontWeight weight_ = UIFontWeightRegular;
};
