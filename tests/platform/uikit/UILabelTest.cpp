#include "platform/uikit/UILabel.h"

#include "platform/uikit/NSMutableAttributedString.h"
#include "platform/uikit/TextLayout.h"
#include "platform/uikit/TextLayoutCache.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

const char* kCyrillic = "Знак запрещает движение всех транспортных средств, кроме маршрутных "
                        "транспортных средств и велосипедов.";

std::shared_ptr<UILabel> makeLabel(int lines, const char* text = kCyrillic) {
    auto label = std::make_shared<UILabel>();
    label->setNumberOfLines(lines);
    label->setText(text);
    return label;
}

int linesAt(const UILabel& label, CGFloat width) {
    return label.textLayout(width, label.numberOfLines())->lineCount();
}

} // namespace

TEST(UIFontTest, TextStylesAndSizes) {
    EXPECT_EQ(UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle).pointSize(), 34);
    EXPECT_EQ(UIFont::preferredFontForTextStyle(UIFontTextStyleBody).pointSize(), 17);
    EXPECT_EQ(UIFont::preferredFontForTextStyle(UIFontTextStyleFootnote).pointSize(), 13);
    UIFont bold = UIFont::systemFontOfSize(17, UIFontWeightBold);
    EXPECT_EQ(bold.withSize(22).pointSize(), 22);
    EXPECT_EQ(bold.withSize(22).weight(), UIFontWeightBold);
    EXPECT_GT(UIFont::systemFontOfSize(34).lineHeight(), UIFont::systemFontOfSize(17).lineHeight());
    EXPECT_LT(UIFont::systemFontOfSize(17).descender(), 0);
}

TEST(UIFontTest, WeightsAreDistinctWhenDrawn) {
    auto widthOf = [](UIFontWeight weight) {
        auto label = makeLabel(1, "Результаты");
        label->setFont(UIFont::systemFontOfSize(17, weight));
        return label->intrinsicContentSize().width;
    };
    CGFloat regular = widthOf(UIFontWeightRegular);
    CGFloat medium = widthOf(UIFontWeightMedium);
    CGFloat bold = widthOf(UIFontWeightBold);
    EXPECT_LT(regular, medium);
    EXPECT_LT(medium, bold);
}

TEST(UILabelTest, EmptyLabelHasNoSize) {
    UILabel label;
    EXPECT_EQ(label.intrinsicContentSize().width, 0);
    EXPECT_EQ(label.intrinsicContentSize().height, 0);
    label.setText("x");
    label.setText("");
    EXPECT_TRUE(label.text().empty());
    EXPECT_EQ(label.intrinsicContentSize().height, 0);
}

TEST(UILabelTest, WrappedLabelsGrowTallerAtNarrowerWidths) {
    auto label = makeLabel(0);
    CGFloat oneLine = label->intrinsicContentSize().height;
    CGFloat previous = oneLine;
    int previousLines = 1;
    for (CGFloat width : {400.0, 250.0, 150.0, 90.0}) {
        CGSize size = label->intrinsicContentSizeForWidth(width);
        int lines = linesAt(*label, width);
        EXPECT_LE(size.width, width) << width;
        EXPECT_GE(lines, previousLines) << width;
        EXPECT_GE(size.height, previous) << width;
        previous = size.height;
        previousLines = lines;
    }
    EXPECT_GT(previousLines, 3);
    // Every line as tall as a single one.
    EXPECT_NEAR(previous / previousLines, oneLine, 1);
}

TEST(UILabelTest, NumberOfLinesLimitsTheHeight) {
    auto unlimited = makeLabel(0);
    auto two = makeLabel(2);
    auto single = makeLabel(1);
    CGFloat lineHeight = single->intrinsicContentSize().height;

    EXPECT_GT(linesAt(*unlimited, 120), 2);
    EXPECT_EQ(linesAt(*two, 120), 2);
    EXPECT_NEAR(two->intrinsicContentSizeForWidth(120).height, 2 * lineHeight, 1);
    // One line ignores the width: it truncates rather than wraps.
    EXPECT_EQ(single->intrinsicContentSizeForWidth(120).height, lineHeight);
    // An explicit line break counts against the limit too.
    auto breaks = makeLabel(2, "первая\nвторая\nтретья");
    EXPECT_NEAR(breaks->intrinsicContentSize().height, 2 * lineHeight, 1);
}

TEST(UILabelTest, AttributedRunsChangeTheMeasuredSize) {
    auto label = std::make_shared<UILabel>();
    label->setNumberOfLines(0);
    NSMutableAttributedString text("Название\n\nТекст",
                                   {{NSFontAttributeName, UIFont::systemFontOfSize(17)}});
    label->setAttributedText(text);
    CGFloat uniform = label->intrinsicContentSize().height;
    // The blank line in a 6-point font makes the whole text shorter.
    text.addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(6), NSMakeRange(8, 2));
    label->setAttributedText(text);
    EXPECT_LT(label->intrinsicContentSize().height, uniform - 5);
    EXPECT_EQ(label->text(), "Название\n\nТекст");
}

TEST(UILabelTest, DrawingReusesTheLayoutMeasuredAtTheSameWidth) {
    auto label = makeLabel(0);
    label->setText(std::string(kCyrillic) + " (другой текст)");
    CGSize size = label->intrinsicContentSizeForWidth(200);
    label->setFrame({{0, 0}, {200, size.height}});

    auto& cache = TextLayoutCache::shared();
    std::size_t misses = cache.misses();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    cairo_t* cr = cairo_create(surface);
    label->drawContent(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    EXPECT_EQ(cache.misses(), misses);
}

TEST(TextLayoutCacheTest, EvictsTheLeastRecentlyUsed) {
    TextLayoutCache cache(2);
    auto request = [](const char* text) {
        TextLayoutRequest r;
        r.text = std::make_shared<NSAttributedString>(text);
        return r;
    };
    auto a = cache.layout(request("a"));
    cache.layout(request("b"));
    EXPECT_EQ(cache.layout(request("a")), a); // a is now the most recent
    cache.layout(request("c"));               // evicts b
    EXPECT_EQ(cache.size(), 2u);
    std::size_t misses = cache.misses();
    cache.layout(request("a"));
    EXPECT_EQ(cache.misses(), misses);
    cache.layout(request("b"));
    EXPECT_EQ(cache.misses(), misses + 1);
}

TEST(TextLayoutCacheTest, ColourRunsAreKeyedByAppearanceAndPlainTextIsNot) {
    TextLayoutCache cache;
    auto plain = std::make_shared<NSAttributedString>("текст");
    auto coloured = std::make_shared<NSAttributedString>(
        "текст", NSAttributes{{NSForegroundColorAttributeName, UIColor::labelColor()}});
    TextLayoutRequest request;
    request.text = plain;
    auto light = cache.layout(request);
    request.appearance = UIUserInterfaceStyle::dark;
    EXPECT_EQ(cache.layout(request), light);
    request.text = coloured;
    auto darkColoured = cache.layout(request);
    request.appearance = UIUserInterfaceStyle::light;
    EXPECT_NE(cache.layout(request), darkColoured);
}
