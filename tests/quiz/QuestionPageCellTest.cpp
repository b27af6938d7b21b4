/*
 * Tests the cells of a question page. These are the explanation text that TipTableViewCell builds
 * from a sign's name and comments, the font sizes taken from the shared setting, the option
 * colours, the explanation header and separator, and the picture constraints of
 * ImageTableViewCell. The fixture owns a 390×800 plain table with the four cell nibs registered
 * and dequeues cells by nib class name. AppSettings is a shared singleton, so the font size is put
 * back to 17 before and after each test. The pieces helper breaks an attributed string into runs
 * of text, point size and weight, so expected output can be written as plain tuples.
 */
#include "quiz/ImageTableViewCell.h"
#include "quiz/OptionTableViewCell.h"
#include "quiz/QuestionFontSize.h"
#include "quiz/ShowTipTableViewCell.h"
#include "quiz/TipTableViewCell.h"

#include "catalogue/AppData.h"
#include "catalogue/AppSettings.h"
#include "platform/backend/TestDriver.h"
#include "platform/uikit/NSMutableAttributedString.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIWindow.h"
#include "support/TemporaryDirectory.h"
#include "ui/AppColors.h"
#include "ui/NibRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace {

// Linear search of the shared catalogue. It returns a reference into AppData's sign list and
// throws runtime_error for an unknown id.
const Sign& catalogueSign(std::string_view id) {
    for (const Sign& sign : AppData::shared().signs) {
        if (sign.id == id) {
            return sign;
        }
    }
    throw std::runtime_error("no sign " + std::string(id));
}

// One run of an explanation: its text and font.
struct Piece {
    std::string text;
    CGFloat size;
    UIFontWeight weight;
    bool operator==(const Piece&) const = default;
};

// Each run must carry the font as its only attribute. at() throws if the font key is missing, and
// std::get throws if the value is not a UIFont.
std::vector<Piece> pieces(const NSAttributedString& text) {
    std::vector<Piece> result;
    for (const auto& run : text.runs()) {
        EXPECT_EQ(run.attributes.size(), 1u) << "every piece carries its font only";
        const UIFont& font = std::get<UIFont>(run.attributes.at(NSFontAttributeName));
        result.push_back({text.attributedSubstringFromRange(run.range).string(), font.pointSize(),
                          font.weight()});
    }
    return result;
}

constexpr UIFontWeight regular = UIFontWeightRegular;
constexpr UIFontWeight medium = UIFontWeightMedium;

class QuestionPageCellTest : public testing::Test {
protected:
    // Both SetUp and TearDown reset the size, because a value left in the shared settings would
    // carry into the next test.
    void SetUp() override { AppSettings::shared().setFontSize(17); }
    void TearDown() override { AppSettings::shared().setFontSize(17); }

    template <class Cell> std::shared_ptr<Cell> dequeue() {
        auto cell = std::dynamic_pointer_cast<Cell>(
            table_->dequeueReusableCellWithIdentifier(UINib::nibClassName<Cell>()));
        EXPECT_TRUE(cell);
        return cell;
    }

    // Built fresh for each fixture instance, so cells dequeued in one test never come from another
    // test's table.
    std::shared_ptr<UITableView> table_ = [] {
        auto table =
            std::make_shared<UITableView>(CGRectMake(0, 0, 390, 800), UITableViewStyle::plain);
        registerNibs(*table,
                     {NibViewClass::of<ImageTableViewCell>(),
                      NibViewClass::of<OptionTableViewCell>(), NibViewClass::of<TipTableViewCell>(),
                      NibViewClass::of<ShowTipTableViewCell>()});
        return table;
    }();
};

TEST_F(QuestionPageCellTest, ExplanationPiecesFollowTheCommentsOfTheSign) {
    struct Case {
        const char* what;
        std::vector<Comment> comments;
        std::vector<Piece> expected;
    };
    // At text size 17, the sign's name and any comment title are drawn at 18 medium, and body text
    // at 17 regular. Each gap between parts is a "\n\n" run at 6 regular. A text followed by a
    // title gets its own trailing "\n\n" in the text font.
    const std::vector<Case> cases = {
        {"no comments: the name alone", {}, {{"Имя", 18, medium}}},
        {"one text without a title",
         {{std::nullopt, "Текст."}},
         {{"Имя", 18, medium}, {"\n\n", 6, regular}, {"Текст.", 17, regular}}},
        {"a last comment with a title and no text ends with the title",
         {{std::nullopt, "Первый."}, {"Особенности", std::nullopt}},
         {{"Имя", 18, medium},
          {"\n\n", 6, regular},
          {"Первый.\n\n", 17, regular},
          {"Особенности", 18, medium}}},
        {"two texts are separated by a blank line in the text font",
         {{std::nullopt, "Первый."}, {"Особенности", "Второй."}},
         {{"Имя", 18, medium},
          {"\n\n", 6, regular},
          {"Первый.\n\n", 17, regular},
          {"Особенности", 18, medium},
          {"\n\n", 6, regular},
          {"Второй.", 17, regular}}},
        {"a comment with neither adds nothing",
         {{std::nullopt, std::nullopt}},
         {{"Имя", 18, medium}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The sign is rebuilt for each case, so comments from one case never leak into the next.
        Sign sign("1.1", "Имя", {}, {"a", "b", "c"});
        sign.comments = c.comments;
        EXPECT_EQ(pieces(TipTableViewCell::explanationText(sign, 17)), c.expected);
    }
}

TEST_F(QuestionPageCellTest, ExplanationOfACatalogueSignKeepsItsTextsExactly) {
    // 6.22's only explanation ends with a blank; nothing is trimmed but the last two breaks.
    const Sign& sign = catalogueSign("6.22");
    NSAttributedString text = TipTableViewCell::explanationText(sign, 15);
    EXPECT_EQ(text.string(), std::string(sign.name) + "\n\n" + std::string(*sign.comments[0].text));
}

TEST_F(QuestionPageCellTest, AtTheLargestSizeEveryTextTakesItsFont) {
    // 21 is the largest size, so the name piece of the explanation is expected at 22.
    AppSettings::shared().setFontSize(21);
    auto option = dequeue<OptionTableViewCell>();
    auto tip = dequeue<TipTableViewCell>();
    auto showTip = dequeue<ShowTipTableViewCell>();
    tip->configureTip(catalogueSign("3.24"));

    EXPECT_EQ(option->optionTextLabel()->font().pointSize(), 21);
    EXPECT_EQ(option->optionTextLabel()->font().weight(), regular);
    EXPECT_EQ(tip->headerLabel()->font().pointSize(), 21);
    EXPECT_EQ(tip->headerLabel()->font().weight(), medium);
    EXPECT_EQ(tip->linkButton()->titleLabel()->font().pointSize(), 21);
    EXPECT_EQ(showTip->button()->titleLabel()->font().pointSize(), 21);
    std::vector<Piece> explanation = pieces(*tip->commentsLabel()->attributedText());
    ASSERT_GE(explanation.size(), 3u);
    EXPECT_EQ(explanation[0], (Piece{"Ограничение максимальной скорости", 22, medium}));
    EXPECT_EQ(explanation[1], (Piece{"\n\n", 6, regular}));
    EXPECT_EQ(explanation[2].size, 21);
}

TEST_F(QuestionPageCellTest, AReusedCellTakesTheNewSize) {
    auto option = dequeue<OptionTableViewCell>();
    EXPECT_EQ(option->optionTextLabel()->font().pointSize(), 17);
    // prepareForReuse is expected to read the setting again, so a reused cell drops from 17 to 13.
    AppSettings::shared().setFontSize(13);
    option->prepareForReuse();
    EXPECT_EQ(option->optionTextLabel()->font().pointSize(), 13);
}

TEST_F(QuestionPageCellTest, TextIsDrawnAtTheStoredSizeKeptWithinTheMenuSizes) {
    struct Case {
        double stored;
        CGFloat drawn;
    };
    // Stored sizes are clamped to 13…21: 4000 and infinity draw at 21, while 4 and −1 draw at 13.
    // NaN falls back to 17, and in-range values such as 19 pass through.
    const std::vector<Case> cases = {
        {13, 13},
        {19, 19},
        {4000, 21},
        {4, 13},
        {-1, 13},
        {std::numeric_limits<double>::infinity(), 21},
        {std::numeric_limits<double>::quiet_NaN(), 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        AppSettings::shared().setFontSize(c.stored);
        auto option = dequeue<OptionTableViewCell>();
        auto tip = dequeue<TipTableViewCell>();
        tip->configureTip(catalogueSign("1.1"));
        EXPECT_EQ(option->optionTextLabel()->font().pointSize(), c.drawn);
        // Piece 0 is the sign's name, always one point above the text size, e.g. 22 when the text
        // is drawn at 21.
        EXPECT_EQ(pieces(*tip->commentsLabel()->attributedText())[0].size, c.drawn + 1);
        // The stored value stays as it was: the font menu marks no size for it.
        double stored = AppSettings::shared().fontSize();
        // NaN never equals itself, so a stored NaN counts as kept only if both values are NaN.
        EXPECT_TRUE(stored == c.stored || (std::isnan(stored) && std::isnan(c.stored)));
    }
}

TEST_F(QuestionPageCellTest, ChoiceStatesColourTheBackgroundAndTheText) {
    auto option = dequeue<OptionTableViewCell>();
    auto background = option->buttonView();
    // The background is clipped to a 12-point continuous-corner rounding; each state below changes
    // only its colour and the label's colour.
    EXPECT_EQ(background->layer().cornerRadius(), 12);
    EXPECT_TRUE(background->clipsToBounds());
    EXPECT_TRUE(background->layer().hasContinuousCorners());

    option->setState(OptionState::correct);
    EXPECT_EQ(background->backgroundColor(), appGreenColor());
    EXPECT_EQ(option->optionTextLabel()->textColor(), UIColor::whiteColor());
    option->setState(OptionState::wrong);
    EXPECT_EQ(background->backgroundColor(), appRedColor());
    EXPECT_EQ(option->optionTextLabel()->textColor(), UIColor::whiteColor());
    option->setState(OptionState::neutral);
    EXPECT_EQ(background->backgroundColor(), UIColor::secondarySystemBackgroundColor());
    EXPECT_EQ(option->optionTextLabel()->textColor(), UIColor::labelColor());
}

TEST_F(QuestionPageCellTest, ExplanationHeaderNamesTheSignAndItsSeparatorIsOneDevicePixel) {
    // The driver's scale of 3 makes a one-pixel separator 1/3 point tall.
    TestDriver driver({.size = {390, 844}, .scale = 3});
    auto tip = dequeue<TipTableViewCell>();
    tip->configureTip(catalogueSign("8.4.3.1"));
    EXPECT_EQ(tip->headerLabel()->text(), "Знак 8.4.3.1");
    EXPECT_DOUBLE_EQ(tip->separatorHeightConstraint()->constant(), 1.0 / 3);
}

// Adds a temporary directory for picture files and a way to put a cell into a live window, so its
// traits follow the window's width.
class ImageCellTest : public QuestionPageCellTest {
protected:
    // An image of the given size in points.
    std::shared_ptr<UIImage> picture(int width, int height) {
        // File names such as "400x300.svg" keep each size in its own file within the directory.
        auto path = directory_ / (std::to_string(width) + "x" + std::to_string(height) + ".svg");
        std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width
                            << "' height='" << height << "'><rect width='100%' height='100%' "
                            << "fill='red'/></svg>";
        auto image = UIImage::imageWithContentsOfFile(path);
        EXPECT_TRUE(image);
        return image;
    }

    // The cell shown alone in a window of the given width, so that it has the window's traits.
    std::shared_ptr<ImageTableViewCell> shownCell(TestDriver& driver) {
        auto cell = dequeue<ImageTableViewCell>();
        // The cell takes the root view's full width and a fixed height of 300 before it joins the
        // window.
        cell->setFrame(CGRectMake(0, 0, driver.window().rootView()->bounds().size.width, 300));
        driver.rootView()->addSubview(cell);
        return cell;
    }

    TemporaryDirectory directory_;
};

TEST_F(ImageCellTest, PictureKeepsItsProportionsWithinAShareOfTheContainer) {
    struct Case {
        CGFloat windowWidth;
        CGFloat widthShare;
    };
    // A 390-point window limits a 400-point-wide picture to 0.25 of the container, and a
    // 1024-point window limits it to 0.15.
    for (const auto& c : {Case{390, 0.25}, Case{1024, 0.15}}) {
        SCOPED_TRACE(c.windowWidth);
        TestDriver driver({.size = {c.windowWidth, 700}, .scale = 1});
        driver.start(std::make_shared<UIView>());
        auto cell = shownCell(driver);
        cell->signImageView()->setImage(picture(400, 300));
        cell->updateImageConstraints();

        auto aspect = cell->aspectRatioConstraint();
        EXPECT_EQ(aspect->firstAttribute(), NSLayoutAttribute::height);
        // Height follows width at 300/400 = 0.75, so the picture keeps its proportions.
        EXPECT_DOUBLE_EQ(aspect->multiplier(), 0.75);
        auto limit = cell->widthConstraint();
        EXPECT_EQ(limit->relation(), NSLayoutRelation::lessThanOrEqual);
        EXPECT_EQ(limit->secondItem(), cell->containerView()->layoutItem());
        EXPECT_DOUBLE_EQ(limit->multiplier(), c.widthShare);

        cell->layoutIfNeeded();
        CGRect frame = cell->signImageView()->frame();
        // Half-point tolerance allows layout rounding to whole points at scale 1.
        EXPECT_NEAR(frame.size.height, frame.size.width * 0.75, 0.5);
        EXPECT_NEAR(frame.size.width, cell->containerView()->bounds().size.width * c.widthShare,
                    0.5);
    }
}

TEST_F(ImageCellTest, ASizeClassChangeMovesTheLimitAtOnceAndReleasesTheOldConstraints) {
    TestDriver driver({.size = {390, 700}, .scale = 1});
    driver.start(std::make_shared<UIView>());
    auto cell = shownCell(driver);
    // For this 800-point-wide picture the share is 0.5 on the narrow window and 0.3 on the wide
    // one. The 400-point picture got 0.25 and 0.15, so the share depends on the picture's width as
    // well as the window's.
    cell->signImageView()->setImage(UIImage::imageNamed("3.24"));
    ASSERT_EQ(cell->signImageView()->image()->size().width, 800);
    cell->updateImageConstraints();
    EXPECT_DOUBLE_EQ(cell->widthConstraint()->multiplier(), 0.5);
    // Weak references expire only once nothing holds the old constraint objects, so expiry shows
    // the cell replaced and released them.
    std::weak_ptr<NSLayoutConstraint> oldLimit = cell->widthConstraint();
    std::weak_ptr<NSLayoutConstraint> oldAspect = cell->aspectRatioConstraint();

    // Resizing the window alone, with no further updateImageConstraints call, is expected to
    // install the new limit.
    driver.window().setSize({1024, 700});
    EXPECT_DOUBLE_EQ(cell->widthConstraint()->multiplier(), 0.3);
    EXPECT_TRUE(oldLimit.expired());
    EXPECT_TRUE(oldAspect.expired());
}

TEST_F(ImageCellTest, WithoutAPictureTheConstraintsStay) {
    auto cell = dequeue<ImageTableViewCell>();
    auto aspect = cell->aspectRatioConstraint();
    auto limit = cell->widthConstraint();
    // An unknown image name leaves the view without a picture, and updating then keeps the same
    // constraint objects active.
    cell->signImageView()->setImage(UIImage::imageNamed("no such sign"));
    cell->updateImageConstraints();
    EXPECT_EQ(cell->aspectRatioConstraint(), aspect);
    EXPECT_EQ(cell->widthConstraint(), limit);
    EXPECT_TRUE(aspect->isActive());
}

} // namespace
