#include "PromptTestSupport.h"

#include "platform/ads/AdInterstitialViewController.h"
#include "platform/foundation/PropertyList.h"
#include "prompts/OlvemarDialogViewController.h"
#include "prompts/ReviewDialogViewController.h"
#include "prompts/TavrixDialogViewController.h"
#include "support/TemporaryDirectory.h"
#include "support/VirtualTime.h"

#include <functional>

namespace {

using Strings = std::vector<std::string>;
using Stack = std::vector<std::shared_ptr<UIViewController>>;

// MARK: The prompt dates

class AppDialogsDatesTest : public ::testing::Test {
protected:
    TemporaryDirectory folder;
    std::filesystem::path file = folder / "Preferences.plist";
    std::shared_ptr<NSUserDefaults> defaults = NSUserDefaults::defaultsWithFile(file);
    VirtualTime time;

    struct Field {
        std::string key;
        std::function<NSDate(const AppDialogs&)> get;
        std::function<void(AppDialogs&, NSDate)> set;
    };
    const std::vector<Field> fields{
        {"reviewDate", &AppDialogs::reviewDate, &AppDialogs::setReviewDate},
        {"tavrixTipDate", &AppDialogs::tavrixDate, &AppDialogs::setTavrixDate},
        {"olvemarTipDate", &AppDialogs::olvemarDate, &AppDialogs::setOlvemarDate},
    };
};

TEST_F(AppDialogsDatesTest, MissingOrForeignValuesReadAsTheDistantPastAndStayAsTheyAre) {
    defaults->setObject(PropertyList::string("вчера"), "tavrixTipDate");
    defaults->setInteger(788918400, "olvemarTipDate");
    ASSERT_TRUE(defaults->synchronize());
    auto before = defaults->dictionaryRepresentation();

    AppDialogs dialogs(defaults);
    for (const Field& field : fields) {
        SCOPED_TRACE(field.key);
        EXPECT_EQ(field.get(dialogs), NSDate::distantPast());
    }
    EXPECT_EQ(defaults->dictionaryRepresentation(), before);
    EXPECT_FALSE(defaults->hasUnsavedChanges());
}

TEST_F(AppDialogsDatesTest, ReadOnceAndWrittenAtOnce) {
    const NSDate stored(788918400.5);
    for (const Field& field : fields) {
        defaults->setObject(PropertyList::date(stored), field.key);
    }
    AppDialogs dialogs(defaults);

    for (const Field& field : fields) {
        SCOPED_TRACE(field.key);
        EXPECT_EQ(field.get(dialogs), stored);
        // Later changes of the user defaults are not read again.
        defaults->setObject(PropertyList::date(NSDate::distantFuture()), field.key);
        EXPECT_EQ(field.get(dialogs), stored);

        field.set(dialogs, NSDate(800000000.25));
        EXPECT_EQ(defaults->dateForKey(field.key), NSDate(800000000.25));
        EXPECT_EQ(field.get(dialogs), NSDate(800000000.25));
    }
}

// The values written reach the file by the end of the run-loop turn: a program killed after
// that (without its exit-time save) reads them back exactly when started again.
TEST_F(AppDialogsDatesTest, DatesSurviveARestartExactly) {
    const NSDate values[] = {NSDate::distantPast(), NSDate(788918400.123456789),
                             NSDate::distantFuture()};
    AppDialogs dialogs(defaults);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i].set(dialogs, values[i]);
    }
    time.advance(0);
    defaults->waitForPendingSaves();
    ASSERT_FALSE(defaults->hasUnsavedChanges());

    // The first program is still alive, so nothing but the turn-end save has written the file.
    AppDialogs restarted(NSUserDefaults::defaultsWithFile(file));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].key);
        EXPECT_EQ(fields[i].get(restarted), values[i]);
    }
}

// MARK: The did-show callback

enum class Shown { nothing, review, tavrix, olvemar };

class AppDialogsNavigationTest : public PromptTest {
protected:
    // Shows `stack`, then gets the ad service ready with an interstitial due, so that each
    // navigation shows what it asks for.
    void startReady(Stack stack) {
        start(std::move(stack));
        AdMediation::resetForTesting();
        AdMediation::setReadyForTesting(AdType::interstitial, true);
        AppAds::shared()->questionsCounter = 100;
        sink->clear();
    }

    void nextCase() {
        TearDown();
        SetUp();
    }

    Shown shownDialog() const {
        auto dialog = presentedDialog().get();
        if (dynamic_cast<ReviewDialogViewController*>(dialog)) {
            return Shown::review;
        }
        if (dynamic_cast<TavrixDialogViewController*>(dialog)) {
            return Shown::tavrix;
        }
        if (dynamic_cast<OlvemarDialogViewController*>(dialog)) {
            return Shown::olvemar;
        }
        return Shown::nothing;
    }

    int dialogShowEvents() const {
        int count = 0;
        for (const auto& event : events()) {
            count += event.ends_with(":show");
        }
        return count;
    }

    // Closing the results removes the quiz too, as the results screen does.
    void closeResults() {
        auto stack = navigation->viewControllers();
        stack.resize(stack.size() - 2);
        navigation->setViewControllers(stack, true);
    }

    void closeInterstitial() {
        driver.advance(AdInterstitialViewController::closeDelay + 1);
        ASSERT_TRUE(driver.tap(driver.viewWithIdentifier("adCloseButton")));
        driver.settle();
    }
};

TEST_F(AppDialogsNavigationTest, ClosingPracticeResultsTriesTheThreePromptsInOrder) {
    const NSDate past = NSDate::distantPast();
    const NSDate future = NSDate::distantFuture();
    struct Case {
        std::string what;
        NSDate review, tavrix, olvemar;
        bool tavrixInstalled;
        Shown expected;
    };
    const Case cases[] = {
        {"all due: the review only", past, past, past, false, Shown::review},
        {"review finished", future, past, past, false, Shown::tavrix},
        {"review and tavrix finished", future, future, past, false, Shown::olvemar},
        {"tavrix installed", future, past, past, true, Shown::olvemar},
        {"none due", future, future, future, false, Shown::nothing},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        setCorrectCount(186);
        auto dialogs = AppDialogs::shared();
        dialogs->setReviewDate(test.review);
        dialogs->setTavrixDate(test.tavrix);
        dialogs->setOlvemarDate(test.olvemar);
        if (test.tavrixInstalled) {
            opener->installScheme(tavrixScheme);
        }
        startReady({mainMenuScreen(), practiceScreen(), scenarioScreen(), resultsScreen()});

        closeResults();
        driver.settle();

        EXPECT_EQ(shownDialog(), test.expected);
        EXPECT_EQ(dialogShowEvents(), test.expected == Shown::nothing ? 0 : 1);
        // The results screen is no quiz mode: no interstitial either way.
        EXPECT_FALSE(AdMediation::isShowing());
        EXPECT_EQ(screenClassOf(navigation->topViewController().get()), ScreenClass::practice);
        opener->uninstallScheme(tavrixScheme);
        nextCase();
    }
}

TEST_F(AppDialogsNavigationTest, EachNavigationAsksForWhatItsScreensCallFor) {
    struct Case {
        std::string what;
        std::function<Stack()> stack;
        std::function<void(UINavigationController&)> navigate;
        bool interstitial;
    };
    auto push = [](std::function<std::shared_ptr<UIViewController>()> make) {
        return [make](UINavigationController& n) { n.pushViewController(make(), true); };
    };
    auto pop = [](UINavigationController& n) { n.popViewControllerAnimated(true); };
    const Case cases[] = {
        {"menu quiz's results closed to the menu",
         [] {
             return Stack{mainMenuScreen(), scenarioScreen(), resultsScreen()};
         },
         [](UINavigationController& n) { n.setViewControllers({n.viewControllers()[0]}, true); },
         false},
        {"results pushed from a scenario",
         [] {
             return Stack{mainMenuScreen(), practiceScreen(), scenarioScreen()};
         },
         push(resultsScreen), true},
        {"results pushed from the marathon",
         [] {
             return Stack{mainMenuScreen(), marathonScreen()};
         },
         push(resultsScreen), true},
        {"back out of a scenario",
         [] {
             return Stack{mainMenuScreen(), practiceScreen(), scenarioScreen()};
         },
         pop, true},
        {"back out of the marathon",
         [] {
             return Stack{mainMenuScreen(), marathonScreen()};
         },
         pop, true},
        {"back from the settings",
         [] {
             return Stack{mainMenuScreen(), settingsScreen()};
         },
         pop, false},
        {"back from the practice list",
         [] {
             return Stack{mainMenuScreen(), practiceScreen()};
         },
         pop, false},
        {"into a scenario",
         [] {
             return Stack{mainMenuScreen(), practiceScreen()};
         },
         push(scenarioScreen), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Every prompt would be due, so none may come from these navigations.
        setCorrectCount(186);
        startReady(test.stack());

        test.navigate(*navigation);
        driver.settle();

        EXPECT_EQ(AdMediation::isShowing(), test.interstitial);
        EXPECT_EQ(shownDialog(), Shown::nothing);
        EXPECT_TRUE(events().empty());
        // Only the main menu shown without a transition starts the ad service.
        EXPECT_FALSE(AdMediation::isInitialized());
        nextCase();
    }
}

TEST_F(AppDialogsNavigationTest, MainMenuShownWithoutATransitionStartsTheAdService) {
    start(mainMenuScreen());
    // start() settles, so the start has run: do it again from a clean service.
    AdMediation::resetForTesting();
    auto menu = navigation->topViewController();
    AppDialogs::shared()->didShowViewController(*navigation, *menu, false);

    driver.advance(AppDialogs::adsActivationDelay - 0.01);
    EXPECT_FALSE(AdMediation::isInitialized());
    driver.advance(0.01);
    EXPECT_TRUE(AdMediation::isInitialized());
    EXPECT_TRUE(AdMediation::isAutocacheEnabled(AdType::interstitial));
    // The pacing service hears of dismissals.
    AppAds::shared()->questionsCounter = 7;
    AdMediation::setReadyForTesting(AdType::interstitial, true);
    ASSERT_TRUE(AdMediation::show(navigation, AdType::interstitial));
    driver.settle();
    ASSERT_NO_FATAL_FAILURE(closeInterstitial());
    EXPECT_EQ(AppAds::shared()->questionsCounter, 0);
}

TEST_F(AppDialogsNavigationTest, LaunchStartsTheAdServiceOnce) {
    AdMediation::resetForTesting();
    start(mainMenuScreen());
    EXPECT_TRUE(AdMediation::isInitialized());
}

// An interstitial covers the root while the results it was shown over are closed: the prompt
// checks still run once it goes, and the menu shown that way does not start the service again.
TEST_F(AppDialogsNavigationTest, NavigationUnderAnInterstitialKeepsItsChecks) {
    setCorrectCount(186);
    startReady({mainMenuScreen(), practiceScreen(), scenarioScreen()});
    navigation->pushViewController(resultsScreen(), true);
    driver.settle();
    ASSERT_TRUE(AdMediation::isShowing());

    closeResults();
    driver.settle();
    EXPECT_EQ(shownDialog(), Shown::nothing);
    closeInterstitial();

    EXPECT_EQ(shownDialog(), Shown::review);
    EXPECT_EQ(events(), (Strings{"review:show"}));
}

TEST_F(AppDialogsNavigationTest, MenuReachedUnderAnInterstitialDoesNotStartTheServiceAgain) {
    startReady({mainMenuScreen(), marathonScreen()});
    navigation->pushViewController(resultsScreen(), true);
    driver.settle();
    ASSERT_TRUE(AdMediation::isShowing());

    navigation->popToRootViewControllerAnimated(true);
    driver.settle();
    closeInterstitial();
    driver.advance(1);

    EXPECT_FALSE(AdMediation::isInitialized());
    EXPECT_FALSE(AdMediation::isShowing());
}

} // namespace
