/*
 * Drives one question page of a quiz in a TestDriver window and checks what it shows and does. The
 * tests cover the rows of a fresh sign, the colouring after a wrong or right answer, the
 * explanation row and scrolling, rebuilds after a font-size change, taps refused after the end or
 * during a page turn, the picture's highlight and the press effect. SetUp installs a fake URL
 * opener and a recording analytics sink, start makes a NavigationHost the application delegate,
 * and TearDown restores the previous delegate and clears the shared services. Choice states are
 * read back from each choice button's background colour, not from the quiz. HandbookLinkTest
 * covers the explanation's link, which opens the handbook when its scheme is installed and
 * otherwise offers it in an alert.
 */
#include "QuestionPageTestSupport.h"

#include "quiz/ImageTableViewCell.h"
#include "quiz/ShowTipTableViewCell.h"
#include "quiz/TipTableViewCell.h"

#include "catalogue/AppSettings.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingReportSink.h"
#include "platform/backend/TestDriver.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/URLOpener.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScrollView.h"
#include "prompts/AppStore.h"
#include "services/AppMetrics.h"
#include "support/FakeURLOpener.h"
#include "ui/AppColors.h"
#include "ui/MainNavigationHost.h"

#include <gtest/gtest.h>

namespace {

using Cell = QuestionTableViewController::Cell;

// The application delegate as the shell's: it hosts the root navigation controller.
class NavigationHost final : public UIApplicationDelegate, public MainNavigationHost {
public:
    // Set by start before the host becomes the delegate; it stays null until then, which TearDown
    // checks.
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UINavigationController> rootNavigationController() const override {
        return navigation;
    }
};

class QuestionTableViewControllerTest : public testing::Test {
protected:
    // The font size is reset to 17 so row sizes don't depend on an earlier test. The sink is
    // cleared after analytics is activated, so only reports made during the test remain.
    void SetUp() override {
        AppSettings::shared().setFontSize(17);
        URLOpener::setShared(opener_);
        sink_ = std::make_shared<RecordingReportSink>();
        Analytics::setShared(std::make_shared<Analytics>(sink_));
        AppMetrics::shared().activateAnalytics();
        sink_->clear();
    }
    void TearDown() override {
        // An alert or store sheet left by a HandbookLinkTest is dismissed and its animation
        // settled before the delegate is swapped back.
        if (host_->navigation && host_->navigation->presentedViewController()) {
            host_->navigation->dismissViewControllerAnimated(false);
            driver_.settle();
        }
        // previousDelegate_ was read when the fixture was built, before start replaced the
        // delegate.
        UIApplication::sharedApplication()->setDelegate(previousDelegate_);
        AppSettings::shared().setFontSize(17);
        Analytics::setShared(nullptr);
        URLOpener::setShared(nullptr);
    }

    // A quiz over the given signs on the root navigation controller, in a window of the given
    // width.
    void start(std::initializer_list<std::string_view> ids, CGFloat width = 390) {
        // Each call builds a new quiz and navigation controller, so a test may call start more
        // than once. The driver restarts with the new root at the given width and a height of 844.
        quiz_ = std::make_shared<PracticeLikeQuiz>();
        quiz_->setSigns(catalogueSigns(ids));
        host_->navigation = std::make_shared<UINavigationController>(quiz_);
        UIApplication::sharedApplication()->setDelegate(host_);
        driver_.start(host_->navigation, CGSize{width, 844});
        driver_.settle();
    }

    // Valid only after start; dereferences whatever page the quiz currently shows.
    QuestionTableViewController& page() { return *quiz_->currentQuestionTableViewController(); }
    const Sign& sign() { return *page().sign(); }

    // The page's choice cells by their text.
    std::shared_ptr<OptionTableViewCell> option(const std::string& text) {
        for (const auto& cell : optionCells(page())) {
            // Matches the exact label text. With no match, the test records a non-fatal failure
            // and null is returned.
            if (cell->optionTextLabel()->text() == text) {
                return cell;
            }
        }
        ADD_FAILURE() << "no choice " << text;
        return nullptr;
    }
    // The state a choice shows, read from its colours.
    OptionState stateOf(const std::string& text) {
        // Green reads as correct and red as wrong. Any other colour must be the secondary system
        // background, checked as a non-fatal expectation, and is reported as neutral.
        auto cell = option(text);
        auto background = *cell->buttonView()->backgroundColor();
        if (background == appGreenColor()) {
            return OptionState::correct;
        }
        if (background == appRedColor()) {
            return OptionState::wrong;
        }
        EXPECT_EQ(background, UIColor::secondarySystemBackgroundColor());
        return OptionState::neutral;
    }
    // The rows before any answer: the picture, the four choices by position, and the offer to show
    // the tip.
    std::vector<Cell> freshRows() {
        return {Cell::image(),   Cell::option(0), Cell::option(1),
                Cell::option(2), Cell::option(3), Cell::showTip()};
    }
    // Every report name in arrival order, of any kind, unlike QuizScreenFixture's helper, which
    // keeps only events.
    std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (const auto& report : sink_->reports()) {
            names.push_back(report.name);
        }
        return names;
    }

    TestDriver driver_{{.size = {390, 844}, .scale = 2}};
    std::shared_ptr<FakeURLOpener> opener_ = std::make_shared<FakeURLOpener>();
    std::shared_ptr<RecordingReportSink> sink_;
    std::shared_ptr<PracticeLikeQuiz> quiz_;
    std::shared_ptr<NavigationHost> host_ = std::make_shared<NavigationHost>();
    std::shared_ptr<UIApplicationDelegate> previousDelegate_ =
        UIApplication::sharedApplication()->delegate();
};

// A bottom inset of 0 shows that no room is kept for the continue button yet.
TEST_F(QuestionTableViewControllerTest, AFreshSignShowsThePictureFourNeutralChoicesAndTheOffer) {
    start({"3.24", "2.4"});
    EXPECT_EQ(page().tableCells(), freshRows());
    ASSERT_EQ(optionCells(page()).size(), 4u);
    // Walks the quiz's shuffled choice texts for 3.24; each must be on the page, neutral and
    // tappable.
    for (const auto& text : quiz_->shuffledOptions().at("3.24")) {
        EXPECT_EQ(stateOf(text), OptionState::neutral) << text;
        EXPECT_TRUE(option(text)->isUserInteractionEnabled());
    }
    EXPECT_EQ(page().tableView()->contentInset().bottom, 0);
    EXPECT_TRUE(driver_.viewWithText("Показать объяснение"));
}

TEST_F(QuestionTableViewControllerTest, AWrongAnswerEndToEnd) {
    start({"3.24", "2.4"});
    const Sign& answered = sign();
    // The test uses three of these choices: the first is tapped and the other two must stay
    // neutral.
    std::vector<std::string> wrong = wrongChoices(*quiz_, answered);

    ASSERT_TRUE(driver_.tapText(wrong[0]));
    driver_.settle();

    EXPECT_EQ(quiz_->selectedOption().at("3.24"), wrong[0]);
    EXPECT_EQ(stateOf(wrong[0]), OptionState::wrong);
    EXPECT_EQ(stateOf(std::string(answered.name)), OptionState::correct);
    EXPECT_EQ(stateOf(wrong[1]), OptionState::neutral);
    EXPECT_EQ(stateOf(wrong[2]), OptionState::neutral);
    // The explanation opened by itself in place of the offer.
    EXPECT_EQ(page().tableCells().back(), Cell::tip());
    EXPECT_TRUE(quiz_->isTipShown("3.24"));
    EXPECT_FALSE(driver_.viewWithText("Показать объяснение"));
    // The tip row lies below the first screen, so the table is scrolled until the tip's heading is
    // on screen for viewWithText.
    page().tableView()->setContentOffset({0, 200});
    driver_.settle();
    EXPECT_TRUE(driver_.viewWithText("Знак 3.24"));
    // The continue button shows, and the last row stays clear of it.
    EXPECT_FALSE(quiz_->continueButton()->isHidden());
    // A bottom inset of 71 points keeps the last row clear of the continue button.
    EXPECT_EQ(page().tableView()->contentInset(), (UIEdgeInsets{0, 0, 71, 0}));

    // While it shows no choice takes a tap, and the answer stays as given.
    page().tableView()->setContentOffset({0, 0});
    driver_.settle();
    for (const auto& cell : optionCells(page())) {
        EXPECT_FALSE(cell->isUserInteractionEnabled());
    }
    // The tap reaches the screen but is ignored: the selection stays the first wrong choice, and
    // the whole test records a single mistake event.
    ASSERT_TRUE(driver_.tapText(wrong[1]));
    driver_.settle();
    EXPECT_EQ(quiz_->selectedOption().at("3.24"), wrong[0]);
    EXPECT_EQ(stateOf(wrong[1]), OptionState::neutral);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"mistake"});
}

TEST_F(QuestionTableViewControllerTest, ARightAnswerColoursOnlyTheChoiceAndKeepsTheOffer) {
    start({"3.24", "2.4"});
    // Kept before the tap because after a right answer the quiz moves on, and page() would then
    // name another page.
    auto firstPage = quiz_->currentQuestionTableViewController();
    const Sign answered = sign();
    // There is no settle between the tap and the checks, so the first page is read before the move
    // to the next question finishes.
    ASSERT_TRUE(driver_.tapText(std::string(answered.name)));

    // The page that showed the sign shows the answer; the quiz moves on by itself.
    EXPECT_EQ(quiz_->selectedOption().at("3.24"), std::string(answered.name));
    auto cells = optionCells(*firstPage);
    for (const auto& cell : cells) {
        bool right = cell->optionTextLabel()->text() == answered.name;
        EXPECT_EQ(*cell->buttonView()->backgroundColor(),
                  right ? appGreenColor() : UIColor::secondarySystemBackgroundColor());
    }
    // A right answer leaves the offer as the last row instead of opening the tip.
    EXPECT_EQ(firstPage->tableCells().back(), Cell::showTip());
    driver_.settle();
    // Only after settling is the current page the one for 2.4.
    EXPECT_EQ(sign().id, "2.4");
}

TEST_F(QuestionTableViewControllerTest, TheOfferOpensTheExplanationAtTheTopOfTheTable) {
    start({"1.1", "2.4"});
    // Small enough a window that the offer starts below the top.
    ASSERT_TRUE(driver_.tapText("Показать объяснение"));
    driver_.settle();
    EXPECT_EQ(page().tableCells().back(), Cell::tip());
    EXPECT_TRUE(quiz_->isTipShown("1.1"));
    auto table = page().tableView();
    // Row 5 is the sixth and last row, where the tip replaced the offer; the offset must match its
    // top to within half a point.
    CGRect tipRow = table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(5, 0));
    EXPECT_NEAR(table->contentOffset().y, tipRow.origin.y, 0.5);
    EXPECT_TRUE(driver_.viewWithText("Знак 1.1"));
    // Opening the tip does not count as an answer.
    EXPECT_TRUE(quiz_->selectedOption().empty());
}

TEST_F(QuestionTableViewControllerTest, TheSameSignKeepsTheScrollPositionAndAnotherGoesToTheTop) {
    start({"1.1", "2.4"});
    ASSERT_TRUE(driver_.tapText("Показать объяснение"));
    driver_.settle();
    auto table = page().tableView();
    CGFloat scrolled = table->contentOffset().y;
    ASSERT_GT(scrolled, 0);

    // Setting the sign already shown keeps the offset exactly. A different sign resets it to the
    // top, which is minus the adjusted top inset.
    page().setSign(catalogueSign("1.1"));
    driver_.settle();
    EXPECT_EQ(table->contentOffset().y, scrolled);
    page().setSign(catalogueSign("2.4"));
    driver_.settle();
    EXPECT_EQ(table->contentOffset().y, -table->adjustedContentInset().top);
}

TEST_F(QuestionTableViewControllerTest, AFontSizeChangeRebuildsTheRowsAtTheNewSize) {
    start({"3.24", "2.4"});
    AppSettings::shared().setFontSize(21);
    // The notification is posted here directly, so the test depends only on the page listening for
    // it.
    NSNotificationCenter::defaultCenter().postNotificationName(
        AppSettings::fontSizeDidChangeNotification());
    driver_.settle();
    for (const auto& cell : optionCells(page())) {
        EXPECT_EQ(cell->optionTextLabel()->font().pointSize(), 21);
    }
}

TEST_F(QuestionTableViewControllerTest,
       AfterTheEndAnUnansweredSignShowsItsRightChoiceAndTakesNone) {
    start({"3.24", "2.4"});
    // The end is set by hand and the page reloaded so its cells are rebuilt in the finished state.
    quiz_->setQuizFinished(true);
    quiz_->continueButton()->setHidden(false);
    page().reloadData();
    driver_.settle();

    EXPECT_EQ(stateOf(std::string(sign().name)), OptionState::correct);
    for (const auto& text : wrongChoices(*quiz_, sign())) {
        EXPECT_EQ(stateOf(text), OptionState::neutral);
    }
    // A tap on a wrong choice after the end selects nothing.
    ASSERT_TRUE(driver_.tapText(wrongChoices(*quiz_, sign())[0]));
    driver_.settle();
    EXPECT_TRUE(quiz_->selectedOption().empty());
}

TEST_F(QuestionTableViewControllerTest, NoChoiceIsTakenWhileThePagerMovesBetweenPages) {
    start({"3.24", "2.4", "1.1"});
    // showQuestion(1) starts the page turn, and advancing 0.1 s stops it midway, while the quiz
    // refuses answers.
    quiz_->showQuestion(1);
    driver_.advance(0.1);
    ASSERT_FALSE(quiz_->acceptsAnswers());
    // Tap whatever choice of the incoming page is under the finger now.
    const Sign& incoming = *quiz_->nextQuestionTableViewController()->sign();
    ASSERT_EQ(incoming.id, "2.4");
    // Taps every choice of 2.4 whether or not its text is found; none may select or report
    // anything.
    for (const auto& text : quiz_->shuffledOptions().at("2.4")) {
        driver_.tapText(text);
    }
    driver_.settle();
    EXPECT_TRUE(quiz_->selectedOption().empty());
    EXPECT_TRUE(eventNames().empty());
}

TEST_F(QuestionTableViewControllerTest, ThePictureRowHighlightsOnlyInACompactWidth) {
    // One compact and one wide window; the picture must highlight while held only when the width
    // is below 700.
    for (CGFloat width : {390.0, 1200.0}) {
        SCOPED_TRACE(width);
        start({"3.24", "2.4"}, width);
        auto imageCell =
            page().tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        ASSERT_TRUE(std::dynamic_pointer_cast<ImageTableViewCell>(imageCell));
        CGRect frame = TestDriver::frameInWindow(*imageCell);
        CGPoint middle{CGRectGetMidX(frame), CGRectGetMidY(frame)};
        driver_.touchDown(middle);
        // Held for 0.3 s before the highlight is read.
        driver_.advance(0.3);
        EXPECT_EQ(imageCell->isHighlighted(), width < 700);
        driver_.touchUp(middle);
        driver_.settle();
        EXPECT_EQ(page().tableCells(), freshRows()) << "selecting the picture does nothing";
    }
}

TEST_F(QuestionTableViewControllerTest, PressingAChoiceFadesAndShrinksIt) {
    start({"3.24", "2.4"});
    auto cell = option(wrongChoices(*quiz_, sign())[0]);
    CGRect frame = TestDriver::frameInWindow(*cell->buttonView());
    CGPoint middle{CGRectGetMidX(frame), CGRectGetMidY(frame)};
    driver_.touchDown(middle);
    // After 0.5 s held, the button is at half opacity and scaled to 0.97 along x.
    driver_.advance(0.5);
    EXPECT_DOUBLE_EQ(cell->buttonView()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(cell->buttonView()->transform().a, 0.97);
    // Moving 200 points away before lifting cancels the tap, and the button returns to full
    // opacity and scale.
    driver_.touchMove({middle.x, middle.y + 200});
    driver_.touchUp({middle.x, middle.y + 200});
    driver_.settle();
    EXPECT_DOUBLE_EQ(cell->buttonView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(cell->buttonView()->transform().a, 1);
}

class HandbookLinkTest : public QuestionTableViewControllerTest {
protected:
    // Opens the explanation of 3.24 and taps its link.
    void tapLink() {
        // Only the first call starts the quiz and opens the tip; later calls tap the link on the
        // page already shown.
        if (!quiz_) {
            start({"3.24", "2.4"});
            ASSERT_TRUE(driver_.tapText("Показать объяснение"));
            driver_.settle();
        }
        ASSERT_TRUE(driver_.tapText("Открыть в справочнике"));
        driver_.settle();
    }
    // Null when nothing is presented or the presented controller is not an alert.
    std::shared_ptr<UIAlertController> alert() {
        return std::dynamic_pointer_cast<UIAlertController>(
            host_->navigation->presentedViewController());
    }
};

TEST_F(HandbookLinkTest, WithTheHandbookInstalledTheLinkOpensItAtTheSign) {
    // Makes the handbook's scheme openable in the fake opener, so no alert is shown.
    opener_->installScheme("kovrel52.Olvemar");
    tapLink();
    // The URL ends with the sign id as its fragment.
    EXPECT_EQ(opener_->openedURLs(),
              std::vector<std::string>{"kovrel52.Olvemar://Signs/3.html#3.24"});
    auto reports = sink_->reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "open_rules");
    EXPECT_EQ(reports[0].parameters, (AnalyticsReport::Parameters{{"terget", "link"}}));
    EXPECT_FALSE(alert());

    // A reused explanation cell still opens the link once per tap.
    page().reloadData();
    driver_.settle();
    tapLink();
    EXPECT_EQ(opener_->openedURLs().size(), 2u);
}

TEST_F(HandbookLinkTest, WithoutTheHandbookTheLinkOffersIt) {
    tapLink();
    auto shown = alert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->preferredStyle(), UIAlertControllerStyle::alert);
    EXPECT_EQ(shown->alertTitle(), "Требуется справочник ПДД");
    EXPECT_EQ(shown->message(),
              "Для перехода по ссылке требуется загрузить  дополнительное приложение.");
    ASSERT_EQ(shown->actions().size(), 2u);
    EXPECT_EQ(shown->actions()[0]->title(), "Загрузить бесплатно");
    EXPECT_EQ(shown->actions()[0]->style(), UIAlertActionStyle::defaultStyle);
    EXPECT_EQ(shown->actions()[1]->title(), "Отмена");
    EXPECT_EQ(shown->actions()[1]->style(), UIAlertActionStyle::cancel);
    EXPECT_TRUE(opener_->openedURLs().empty());

    // Cancel closes the alert and makes no report.
    ASSERT_TRUE(driver_.tapText("Отмена"));
    driver_.settle();
    EXPECT_FALSE(alert());
    EXPECT_TRUE(sink_->reports().empty());

    // A completion left by another presenter must not run when this sheet closes.
    AppStore::shared()->productPresentationCompletion = [] { ADD_FAILURE(); };
    tapLink();
    ASSERT_TRUE(driver_.tapText("Загрузить бесплатно"));
    driver_.settle();
    auto reports = sink_->reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "open_rules");
    // The "store" value marks the path through the alert's download action, unlike "link" for a
    // direct open.
    EXPECT_EQ(reports[0].parameters, (AnalyticsReport::Parameters{{"terget", "store"}}));
    EXPECT_EQ(host_->navigation->presentedViewController(),
              AppStore::shared()->olvemarProductViewController);
    EXPECT_FALSE(AppStore::shared()->productPresentationCompletion);
}

} // namespace
