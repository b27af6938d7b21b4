#include "platform/uikit/NSMutableAttributedString.h"

#include <gtest/gtest.h>

namespace {

NSAttributes fontOf(CGFloat size, UIFontWeight weight = UIFontWeightRegular) {
    return {{NSFontAttributeName, UIFont::systemFontOfSize(size, weight)}};
}

CGFloat fontSizeAt(const NSAttributedString& text, NSUInteger index) {
    auto value = text.attribute(NSFontAttributeName, index);
    return value ? std::get<UIFont>(*value).pointSize() : -1;
}

} // namespace

TEST(NSAttributedStringTest, LengthsCountUTF16CodeUnits) {
    EXPECT_EQ(NSAttributedString("Знак 3.24").length(), 9u);
    EXPECT_EQ(NSAttributedString("a\xF0\x9F\x9A\xA6").length(), 3u); // a + 🚦 (a surrogate pair)
    EXPECT_EQ(NSAttributedString("Знак 🚦").string(), "Знак 🚦");
}

TEST(NSAttributedStringTest, InvalidUTF8BecomesReplacementCharacters) {
    NSAttributedString text(std::string("a\xFF\xC3") + "b\xE2\x82");
    // One replacement per byte that starts no valid sequence.
    EXPECT_EQ(text.string(), "a\xEF\xBF\xBD\xEF\xBF\xBD"
                             "b\xEF\xBF\xBD\xEF\xBF\xBD");
    // An encoded surrogate and an overlong form are not characters either.
    EXPECT_EQ(NSAttributedString("\xED\xA0\x80").length(), 3u);
    EXPECT_EQ(NSAttributedString("\xC0\xAF").string(), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(NSAttributedStringTest, AddAttributeSplitsAndMergesRuns) {
    NSMutableAttributedString text("Знак дороги", fontOf(17));
    text.addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(6), NSMakeRange(2, 3));
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[1].range, NSMakeRange(2, 3));
    EXPECT_EQ(fontSizeAt(text, 1), 17);
    EXPECT_EQ(fontSizeAt(text, 4), 6);
    EXPECT_EQ(fontSizeAt(text, 5), 17);

    NSRange effective;
    text.attributesAtIndex(3, &effective);
    EXPECT_EQ(effective, NSMakeRange(2, 3));

    // Setting the same font again joins the runs into one.
    text.addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(17), NSMakeRange(0, 11));
    EXPECT_EQ(text.runs().size(), 1u);

    text.addAttribute(NSForegroundColorAttributeName, UIColor::systemRedColor(), NSMakeRange(5, 6));
    EXPECT_EQ(text.attributesAtIndex(10).size(), 2u);
    text.removeAttribute(NSForegroundColorAttributeName, NSMakeRange(0, 11));
    EXPECT_EQ(text.runs().size(), 1u);
}

TEST(NSAttributedStringTest, AppendingPiecesAndDeletingTheLastTwoCharacters) {
    // Name in one font, a small blank line, text in another, then the trailing breaks removed.
    NSMutableAttributedString text;
    text.appendAttributedString(NSAttributedString("Пешеходный переход", fontOf(18, 0.23)));
    text.appendAttributedString(NSAttributedString("\n\n", fontOf(6)));
    text.appendAttributedString(NSAttributedString("Текст комментария\n\n", fontOf(17)));
    NSUInteger length = text.length();
    text.deleteCharactersInRange(NSMakeRange(length - 2, 2));

    EXPECT_EQ(text.string(), "Пешеходный переход\n\nТекст комментария");
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(fontSizeAt(text, 0), 18);
    EXPECT_EQ(fontSizeAt(text, 18), 6);
    EXPECT_EQ(fontSizeAt(text, text.length() - 1), 17);
    EXPECT_EQ(NSMaxRange(text.runs().back().range), text.length());
}

TEST(NSAttributedStringTest, ReplacedCharactersTakeTheAttributesOfTheFirstReplaced) {
    NSMutableAttributedString text("ab", fontOf(10));
    text.appendAttributedString(NSAttributedString("cd", fontOf(20)));
    text.replaceCharactersInRange(NSMakeRange(2, 1), "XYZ");
    EXPECT_EQ(text.string(), "abXYZd");
    EXPECT_EQ(fontSizeAt(text, 2), 20);
    EXPECT_EQ(fontSizeAt(text, 4), 20);
    // An insertion takes the attributes of the character before it.
    text.replaceCharactersInRange(NSMakeRange(2, 0), "-");
    EXPECT_EQ(fontSizeAt(text, 2), 10);

    NSAttributedString tail = text.attributedSubstringFromRange(NSMakeRange(1, 3));
    EXPECT_EQ(tail.string(), "b-X");
    ASSERT_EQ(tail.runs().size(), 2u);
    EXPECT_EQ(tail.runs()[0].range, NSMakeRange(0, 2));
}

TEST(NSAttributedStringTest, DeletingEverythingLeavesNoRuns) {
    NSMutableAttributedString text("Знак", fontOf(10));
    text.deleteCharactersInRange(NSMakeRange(0, 4));
    EXPECT_EQ(text.length(), 0u);
    EXPECT_TRUE(text.runs().empty());
}

TEST(NSAttributedStringDeathTest, RangesBeyondTheEndAreFatal) {
    NSMutableAttributedString text("abc");
    EXPECT_DEATH(text.deleteCharactersInRange(NSMakeRange(2, 2)), "Fatal error.*out of bounds");
    EXPECT_DEATH(text.addAttribute(NSFontAttributeName, UIFont(), NSMakeRange(4, 0)),
                 "Fatal error.*out of bounds");
    EXPECT_DEATH(text.attributesAtIndex(3), "Fatal error.*beyond the end");
    // A length that would wrap around is caught too.
    EXPECT_DEATH(text.deleteCharactersInRange(NSMakeRange(1, NSNotFound)),
                 "Fatal error.*out of bounds");
}
