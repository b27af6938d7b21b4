#include "PromptTestSupport.h"

#include "platform/storekit/SKStoreProductViewController.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "prompts/DialogViewController.h"
#include "prompts/OlvemarDialogViewController.h"
#include "prompts/ReviewDialogViewController.h"
#include "prompts/TavrixDialogViewController.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using Strings = std::vector<std::string>;

// What the tests need to know of one dialog class.
struct Dialog {
    std::string name;
    std::function<bool()> showIfNeeded;
    std::function<bool(const UIViewController*)> isShown;
    std::int64_t minimumCount;
    double minimumInterval;
    std::function<NSDate()> date;
    std::function<void(NSDate)> setDate;
    const char* scheme; // the companion app's, or null
    std::string event;
    std::string largeTitle; // with 150 signs answered right
    std::string text;
    std::string buttonTitle;
    std::string backButtonTitle;
};

template <class T> bool isA(const UIViewController* controller) {
    return dynamic_cast<const T*>(controller) != nullptr;
}

std::vector<Dialog> dialogs() {
    auto shared = [] { return AppDialogs::shared(); };
    return {
        {"review", &ReviewDialogViewController::showIfNeeded, isA<ReviewDialogViewController>, 100,
         172800, [=] { return shared()->reviewDate(); },
         [=](NSDate date) { shared()->setReviewDate(date); }, nullptr, "review",
         "150 вопросов пройдено",
         "Понравилось наше приложение? Мы будем благодарны за отзыв.\n\nУспехов в дальнейшей "
         "тренировке!",
         "Оставить отзыв", "Оставьте отзыв"},
        {"tavrix", &TavrixDialogViewController::showIfNeeded, isA<TavrixDialogViewController>, 40,
         345600, [=] { return shared()->tavrixDate(); },
         [=](NSDate date) { shared()->setTavrixDate(date); }, "kovrel52.Tavrix", "tavrix_tip",
         "Билеты и экзамен ПДД",
         "Разберитесь с нюансами правил и не платите штрафы.\n\nУстановите наше бесплатное "
         "приложение!",
         "Загрузить бесплатно", "Билеты и экзамен ПДД"},
        {"olvemar", &OlvemarDialogViewController::showIfNeeded, isA<OlvemarDialogViewController>,
         60, 518400, [=] { return shared()->olvemarDate(); },
         [=](NSDate date) { shared()->setOlvemarDate(date); }, "kovrel52.Olvemar", "olvemar_tip",
         "Загрузите справочник ПДД",
         "Наше бесплатное приложение пригодится каждому водителю.\n\nЗнай свои права и "
         "обязанности, держи всегда под рукой!",
         "Загрузить бесплатно", "Справочник ПДД"},
    };
}

class DialogViewControllerTest : public PromptTest {
protected:
    void SetUp() override {
        PromptTest::SetUp();
        start(practiceScreen());
    }

    void closeDialog() {
        navigation->dismissViewControllerAnimated(false);
        driver.settle();
        ASSERT_EQ(navigation->presentedViewController(), nullptr);
    }
};

TEST_F(DialogViewControllerTest, EachCheckHoldsExactlyAtItsBounds) {
    for (const Dialog& dialog : dialogs()) {
        struct Case {
            std::string what;
            std::int64_t count;
            std::optional<double> secondsSinceDate; // none: the given kind of date
            NSDate date;
            bool installed;
            bool shows;
        };
        const Case cases[] = {
            {"one sign short", dialog.minimumCount - 1, dialog.minimumInterval, {}, false, false},
            {"exactly enough signs and time",
             dialog.minimumCount,
             dialog.minimumInterval,
             {},
             false,
             true},
            {"one second short", dialog.minimumCount, dialog.minimumInterval - 1, {}, false, false},
            {"never shown", dialog.minimumCount, std::nullopt, NSDate::distantPast(), false, true},
            {"finished", 186, std::nullopt, NSDate::distantFuture(), false, false},
            {"companion installed", 186, std::nullopt, NSDate::distantPast(), true, false},
        };
        for (const Case& test : cases) {
            if (test.installed && !dialog.scheme) {
                continue;
            }
            SCOPED_TRACE(dialog.name + ": " + test.what);
            setCorrectCount(test.count);
            dialog.setDate(test.secondsSinceDate
                               ? NSDate::now().dateByAddingTimeInterval(-*test.secondsSinceDate)
                               : test.date);
            if (dialog.scheme && test.installed) {
                opener->installScheme(dialog.scheme);
            }

            EXPECT_EQ(dialog.showIfNeeded(), test.shows);
            driver.settle();
            EXPECT_EQ(dialog.isShown(presentedDialog().get()), test.shows);

            if (dialog.scheme) {
                opener->uninstallScheme(dialog.scheme);
            }
            if (test.shows) {
                closeDialog();
            }
        }
    }
}

TEST_F(DialogViewControllerTest, ShowsItsTextsMascotAndButtons) {
    setCorrectCount(150);
    for (const Dialog& dialog : dialogs()) {
        SCOPED_TRACE(dialog.name);
        ASSERT_TRUE(dialog.showIfNeeded());
        driver.settle();
        auto* shown = dynamic_cast<DialogViewController*>(presentedDialog().get());
        ASSERT_NE(shown, nullptr);

        for (const auto& text :
             {dialog.largeTitle, dialog.text, dialog.buttonTitle, std::string("Не сейчас")}) {
            EXPECT_NE(driver.viewWithText(text), nullptr) << text;
        }
        auto image = driver.viewWithIdentifier("dialogImage");
        ASSERT_NE(image, nullptr);
        EXPECT_NE(shown->imageView()->image(), nullptr);
        EXPECT_EQ(shown->imageView()->image(), shown->image());

        auto title = shown->largeTitleLabel();
        EXPECT_EQ(title->font().pointSize(),
                  UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle).pointSize());
        EXPECT_EQ(title->font().weight(), UIFontWeightBold);
        auto button = shown->button();
        EXPECT_EQ(button->layer().cornerRadius(), 12);
        EXPECT_TRUE(button->layer().hasContinuousCorners());
        EXPECT_TRUE(button->clipsToBounds());

        EXPECT_TRUE(shown->title().empty());
        const auto& item = shown->navigationItem();
        EXPECT_EQ(item.largeTitleDisplayMode(), UINavigationItem::LargeTitleDisplayMode::never);
        EXPECT_EQ(item.backButtonDisplayMode(), UINavigationItem::BackButtonDisplayMode::generic);
        EXPECT_EQ(item.backButtonTitle(), dialog.backButtonTitle);
        closeDialog();
    }
}

TEST_F(DialogViewControllerTest, ReviewTitleRoundsTheCountDownToTens) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {100, "100 вопросов пройдено"},
        {109, "100 вопросов пройдено"},
        {137, "130 вопросов пройдено"},
        {186, "180 вопросов пройдено"},
    };
    for (const auto& [count, title] : cases) {
        SCOPED_TRACE(count);
        setCorrectCount(count);
        setDates(NSDate::distantPast());
        ASSERT_TRUE(ReviewDialogViewController::showIfNeeded());
        driver.settle();
        EXPECT_NE(driver.viewWithText(title), nullptr);
        closeDialog();
    }
}

// Distant past → the moment of the first showing → distant future at the second showing, and
// each value read back exactly after a restart.
TEST_F(DialogViewControllerTest, PromptDateLivesThroughTwoShowingsAndRestarts) {
    setCorrectCount(186);
    auto restartedDialogs = [] {
        EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->synchronize());
        return std::make_shared<AppDialogs>(
            NSUserDefaults::defaultsWithFile(NSUserDefaults::standardFilePath()));
    };
    const std::pair<std::string, std::function<NSDate(const AppDialogs&)>> readers[] = {
        {"review", [](const AppDialogs& d) { return d.reviewDate(); }},
        {"tavrix", [](const AppDialogs& d) { return d.tavrixDate(); }},
        {"olvemar", [](const AppDialogs& d) { return d.olvemarDate(); }},
    };
    auto all = dialogs();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Dialog& dialog = all[i];
        SCOPED_TRACE(dialog.name);
        driver.advance(0.125); // a moment with a part of a second
        NSDate firstShowing = NSDate::now();

        ASSERT_TRUE(dialog.showIfNeeded());
        EXPECT_EQ(dialog.date(), firstShowing);
        driver.settle();
        ASSERT_TRUE(driver.tapText("Не сейчас"));
        driver.settle();
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
        EXPECT_EQ(dialog.date(), firstShowing);
        EXPECT_EQ(readers[i].second(*restartedDialogs()), firstShowing);

        driver.clock().advance(dialog.minimumInterval - 1 -
                               (NSDate::now().timeIntervalSinceDate(firstShowing)));
        EXPECT_FALSE(dialog.showIfNeeded());
        driver.clock().advance(1);
        ASSERT_TRUE(dialog.showIfNeeded());
        EXPECT_EQ(dialog.date(), NSDate::distantFuture());
        EXPECT_EQ(readers[i].second(*restartedDialogs()), NSDate::distantFuture());
        closeDialog();

        driver.clock().advance(dialog.minimumInterval * 100);
        EXPECT_FALSE(dialog.showIfNeeded());
    }
    analytics->flush();
    EXPECT_EQ(events(), (Strings{"review:show", "review:show", "tavrix_tip:show", "tavrix_tip:show",
                                 "olvemar_tip:show", "olvemar_tip:show"}));
}

TEST_F(DialogViewControllerTest, ReviewButtonFinishesThePromptAndAsksTheStore) {
    opener->installScheme("appstream");
    setCorrectCount(120);
    ASSERT_TRUE(ReviewDialogViewController::showIfNeeded());
    driver.settle();

    ASSERT_TRUE(driver.tapText("Оставить отзыв"));
    EXPECT_EQ(AppDialogs::shared()->reviewDate(), NSDate::distantFuture());
    driver.settle();

    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(events(), (Strings{"review:show", "review:write"}));
    EXPECT_EQ(opener->openedURLs(), (Strings{"appstream://ru.kovrel52.Vored"}));
}

TEST_F(DialogViewControllerTest, ReviewButtonWithoutAWindowOnlyFinishesThePrompt) {
    setCorrectCount(120);
    auto dialog = std::make_shared<ReviewDialogViewController>();
    dialog->loadViewIfNeeded();

    dialog->buttonTap(dialog->button().get());

    EXPECT_EQ(AppDialogs::shared()->reviewDate(), NSDate::distantFuture());
    EXPECT_TRUE(events().empty());
}

TEST_F(DialogViewControllerTest, PromotionButtonOpensTheStoreSheetAndChecksTheInstall) {
    auto all = dialogs();
    for (const Dialog& dialog : {all[1], all[2]}) {
        for (bool installedFromSheet : {false, true}) {
            SCOPED_TRACE(dialog.name + (installedFromSheet ? ": installed" : ": not installed"));
            sink->clear();
            setCorrectCount(186);
            dialog.setDate(NSDate::distantPast());
            ASSERT_TRUE(dialog.showIfNeeded());
            driver.settle();

            ASSERT_TRUE(driver.tapText("Загрузить бесплатно"));
            EXPECT_EQ(dialog.date(), NSDate::distantFuture());
            driver.settle();

            auto store = AppStore::shared();
            auto sheet = dialog.name == "tavrix" ? store->tavrixProductViewController
                                                 : store->olvemarProductViewController;
            EXPECT_EQ(navigation->presentedViewController(), sheet);
            EXPECT_EQ(events(), (Strings{dialog.event + ":show", dialog.event + ":store"}));

            if (installedFromSheet) {
                opener->installScheme(dialog.scheme);
            }
            sheet->finish();
            driver.settle();
            EXPECT_EQ(navigation->presentedViewController(), nullptr);
            Strings expected{dialog.event + ":show", dialog.event + ":store"};
            if (installedFromSheet) {
                expected.push_back(dialog.event + ":install");
            }
            EXPECT_EQ(events(), expected);
            opener->uninstallScheme(dialog.scheme);
        }
    }
}

TEST_F(DialogViewControllerTest, BaseButtonActionIsAFatalError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto dialog = std::make_shared<DialogViewController>(UIImage::imageNamed("MascotStar"), "T",
                                                         "Text", "Button");
    EXPECT_DEATH(dialog->buttonTap(nullptr), "Fatal error");
}

// Everything of the dialog fits, without overlap, from the smallest phone to a wide window, in
// both appearances. VORED_RENDER_DIR keeps the pictures for a look.
TEST_F(DialogViewControllerTest, LayoutFitsEveryWindowSize) {
    setCorrectCount(186);
    const char* folder = std::getenv("VORED_RENDER_DIR");
    const std::pair<CGSize, const char*> sizes[] = {{{320, 568}, "320"}, {{1200, 900}, "1200"}};
    auto all = dialogs();
    for (const auto& [size, sizeName] : sizes) {
        for (auto style : {UIUserInterfaceStyle::light, UIUserInterfaceStyle::dark}) {
            driver.window().setSize(size);
            driver.window().setUserInterfaceStyle(style);
            for (const Dialog& dialog : all) {
                SCOPED_TRACE(dialog.name + " " + sizeName);
                dialog.setDate(NSDate::distantPast());
                ASSERT_TRUE(dialog.showIfNeeded());
                driver.settle();
                auto* shown = dynamic_cast<DialogViewController*>(presentedDialog().get());
                CGRect image = driver.visibleFrame(*shown->imageView());
                CGRect title = driver.visibleFrame(*shown->largeTitleLabel());
                CGRect text = driver.visibleFrame(*shown->textLabel());
                CGRect button = driver.visibleFrame(*shown->button());
                EXPECT_EQ(button, TestDriver::frameInWindow(*shown->button()));
                EXPECT_EQ(text, TestDriver::frameInWindow(*shown->textLabel()));
                EXPECT_GE(image.size.height, 64);
                EXPECT_LE(CGRectGetMaxY(image), CGRectGetMinY(title));
                EXPECT_LE(CGRectGetMaxY(title), CGRectGetMinY(text));
                EXPECT_LE(CGRectGetMaxY(text), CGRectGetMinY(button));
                if (folder) {
                    auto path =
                        std::filesystem::path(folder) /
                        (dialog.name + "-" + sizeName +
                         (style == UIUserInterfaceStyle::dark ? "-dark" : "-light") + ".png");
                    EXPECT_TRUE(driver.render(path).ok());
                }
                closeDialog();
            }
        }
    }
}

} // namespace
