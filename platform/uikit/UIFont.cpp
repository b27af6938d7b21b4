#include "platform/uikit/UIFont.h"

#include "platform/uikit/TextLayoutCache.h"

#include <pango/pango.h>

#include <map>
#include <utility>

namespace {

struct Metrics {
    CGFloat ascent = 0;
    CGFloat descent = 0;
    CGFloat height = 0;
};

// Font metrics do not change while the program runs; ask Pango once per font.
const Metrics& metricsFor(const UIFont& font) {
    static std::map<std::pair<CGFloat, int>, Metrics> cache;
    auto key = std::make_pair(font.pointSize(), font.pangoWeight());
    auto it = cache.find(key);
    if (it != cache.end()) {
        return it->second;
    }
    PangoFontDescription* description = font.newPangoDescription();
    PangoFontMetrics* metrics =
        pango_context_get_metrics(TextLayoutCache::pangoContext(1), description, nullptr);
    Metrics result;
    result.ascent = CGFloat(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    result.descent = CGFloat(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    result.height = CGFloat(pango_font_metrics_get_height(metrics)) / PANGO_SCALE;
    if (result.height <= 0) {
        result.height = result.ascent + result.descent;
    }
    pango_font_metrics_unref(metrics);
    pango_font_description_free(description);
    return cache.emplace(key, result).first->second;
}

} // namespace

UIFont UIFont::systemFontOfSize(CGFloat size, UIFontWeight weight) {
    return UIFont(size > 0 ? size : 17, weight);
}

UIFont UIFont::preferredFontForTextStyle(UIFontTextStyle style) {
    // The platform's sizes at the default text size.
    switch (style) {
    case UIFontTextStyle::largeTitle:
        return UIFont(34, UIFontWeightRegular);
    case UIFontTextStyle::title1:
        return UIFont(28, UIFontWeightRegular);
    case UIFontTextStyle::title2:
        return UIFont(22, UIFontWeightRegular);
    case UIFontTextStyle::title3:
        return UIFont(20, UIFontWeightRegular);
    case UIFontTextStyle::headline:
        return UIFont(17, UIFontWeightSemibold);
    case UIFontTextStyle::body:
        return UIFont(17, UIFontWeightRegular);
    case UIFontTextStyle::callout:
        return UIFont(16, UIFontWeightRegular);
    case UIFontTextStyle::subheadline:
        return UIFont(15, UIFontWeightRegular);
    case UIFontTextStyle::footnote:
        return UIFont(13, UIFontWeightRegular);
    case UIFontTextStyle::caption1:
        return UIFont(12, UIFontWeightRegular);
    case UIFontTextStyle::caption2:
        return UIFont(11, UIFontWeightRegular);
    }
    return UIFont(17, UIFontWeightRegular);
}

CGFloat UIFont::lineHeight() const {
    return metricsFor(*this).height;
}

CGFloat UIFont::ascender() const {
    return metricsFor(*this).ascent;
}

CGFloat UIFont::descender() const {
    return -metricsFor(*this).descent;
}

int UIFont::pangoWeight() const {
    if (weight_ < -0.6) {
        return PANGO_WEIGHT_THIN;
    }
    if (weight_ < -0.2) {
        return PANGO_WEIGHT_LIGHT;
    }
    if (weight_ < 0.12) {
        return PANGO_WEIGHT_NORMAL;
    }
    if (weight_ < 0.27) {
        return PANGO_WEIGHT_MEDIUM;
    }
    if (weight_ < 0.35) {
        return PANGO_WEIGHT_SEMIBOLD;
    }
    if (weight_ < 0.5) {
        return PANGO_WEIGHT_BOLD;
    }
    return PANGO_WEIGHT_HEAVY;
}

PangoFontDescription* UIFont::newPangoDescription() const {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, "Inter,DejaVu Sans");
    pango_font_description_set_weight(description, PangoWeight(pangoWeight()));
    // Absolute: one point is one unit of user space, whatever the resolution.
    pango_font_description_set_absolute_size(description, pointSize_ * PANGO_SCALE);
    return description;
}
