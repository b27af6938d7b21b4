/*
 * These tests check how a navigation controller runs the lifecycle of its screens and what its
 * delegate hears as the stack changes. A fixture holds a shared LifecycleLog that every
 * RecordingViewController writes to, a TestDriver that shows the controller and advances time for
 * animations, and a RecordingNavigationDelegate that notes each screen shown, the screen left and
 * whether a transition coordinator existed. Tests take the log or clear the delegate's record
 * before the step under test, so each expectation sees only that step's effects. Full-screen
 * covers and interactive pops are checked to make sure the delegate hears only changes the user
 * could see.
 */
#include "ControllerTestSupport.h"

#include "platform/backend/TestDriver.h"
#include "platform/uikit/BarButtonView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationBar.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// Fixture shared by every test in the file; the log and delegate are fresh for each test.
class UINavigationControllerTest : public ::testing::Test {
protected:
    // Every recorded screen appends entries of the form name.event here; take returns them and
    // empties the log.
    std::shared_ptr<LifecycleLog> log = std::make_shared<LifecycleLog>();
    TestDriver driver;
    std::shared_ptr<RecordingNavigationDelegate> delegate =
        std::make_shared<RecordingNavigationDelegate>();

    // Recording screens use their name as title and log each lifecycle call under that name.
    std::shared_ptr<RecordingViewController> screen(const std::string& name) {
        return std::make_shared<RecordingViewController>(name, log);
    }

    // Sets the delegate before the controller is shown, so the delegate also hears the first
    // showing of the root.
    std::shared_ptr<UINavigationController>
    showNavigation(const std::shared_ptr<UIViewController>& root) {
        auto navigation = std::make_shared<UINavigationController>(root);
        navigation->setDelegate(delegate);
        driver.start(navigation);
        // Advances the driver so the first showing has finished before the test body checks
        // anything.
        driver.advance(1);
        return navigation;
    }

    // Lists the stack's titles from bottom to top for whole-stack comparisons.
    static Strings titles(const UINavigationController& navigation) {
        Strings result;
        for (auto& controller : navigation.viewControllers()) {
            result.push_back(controller->title());
        }
        return result;
    }
};

TEST_F(UINavigationControllerTest, FirstShowingOfTheRootHasNoCoordinator) {
    auto navigation = showNavigation(screen("A"));

    // The root joins its parent before its view loads, and the first showing runs the full appear
    // sequence at once.
    EXPECT_EQ(log->take(), (Strings{"A.didMoveToParent", "A.viewDidLoad", "A.viewWillAppear",
                                    "A.viewDidAppear"}));
    ASSERT_EQ(delegate->shown.size(), 1u);
    EXPECT_EQ(delegate->shown[0].shown, "A");
    // The first showing is not a transition, so the delegate gets no coordinator and the
    // controller holds none.
    EXPECT_FALSE(delegate->shown[0].hadCoordinator);
    EXPECT_EQ(navigation->transitionCoordinator(), nullptr);
}

TEST_F(UINavigationControllerTest, PushAndPopRunTheLifecycleInOrder) {
    auto navigation = showNavigation(screen("A"));
    // Empties the log so the expectations below see only the push.
    log->take();

    navigation->pushViewController(screen("B"), true);
    // The will-callbacks run at once when the animated push starts; B's view loads before A begins
    // to disappear.
    EXPECT_EQ(log->take(), (Strings{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear"}));
    driver.advance(1);
    // The did-callbacks, and B's move to its parent, wait until the slide animation ends.
    EXPECT_EQ(log->take(), (Strings{"A.viewDidDisappear", "B.viewDidAppear", "B.didMoveToParent"}));
    EXPECT_EQ(navigation->topViewController()->title(), "B");

    navigation->popViewControllerAnimated(true);
    // Popping runs the will-callbacks in the same order as a push: the outgoing screen first.
    EXPECT_EQ(log->take(), (Strings{"B.viewWillDisappear", "A.viewWillAppear"}));
    driver.advance(1);
    EXPECT_EQ(log->take(),
              (Strings{"B.viewDidDisappear", "A.viewDidAppear", "B.didMoveToNoParent"}));
    EXPECT_EQ(titles(*navigation), (Strings{"A"}));
}

TEST_F(UINavigationControllerTest, SetViewControllersReplacingTheTopRunsTheLifecycle) {
    auto navigation = showNavigation(screen("A"));
    navigation->pushViewController(screen("B"), false);
    log->take();

    // Keeps A and puts C in place of B without animation, so the whole lifecycle runs within this
    // one call.
    navigation->setViewControllers({navigation->viewControllers()[0], screen("C")}, false);

    // Without animation the order still follows an animated push: will-callbacks for both screens,
    // then did-callbacks, then the parent changes.
    EXPECT_EQ(log->take(), (Strings{"C.viewDidLoad", "B.viewWillDisappear", "C.viewWillAppear",
                                    "B.viewDidDisappear", "C.viewDidAppear", "B.didMoveToNoParent",
                                    "C.didMoveToParent"}));
    EXPECT_EQ(titles(*navigation), (Strings{"A", "C"}));
}

TEST_F(UINavigationControllerTest, DelegateHearsEachTransitionWithTheScreenLeft) {
    auto navigation = showNavigation(screen("A"));
    // Five changes follow: the first showing, an animated push, an immediate push, an animated pop
    // and an immediate reset of the stack to its root.
    navigation->pushViewController(screen("B"), true);
    driver.advance(1);
    navigation->pushViewController(screen("C"), false);
    navigation->popViewControllerAnimated(true);
    driver.advance(1);
    navigation->setViewControllers({navigation->viewControllers()[0]}, false);

    ASSERT_EQ(delegate->shown.size(), 5u);
    struct Expected {
        const char* shown;
        const char* from;
    };
    // Each entry pairs the screen shown with the screen left; the first showing has left nothing,
    // so its from is empty.
    Expected expected[] = {{"A", ""}, {"B", "A"}, {"C", "B"}, {"B", "C"}, {"A", "B"}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(delegate->shown[i].shown, expected[i].shown);
        // Every change after the first showing has a coordinator, even those made without
        // animation.
        EXPECT_EQ(delegate->shown[i].hadCoordinator, i > 0);
        EXPECT_EQ(delegate->shown[i].from, expected[i].from);
    }
    // The coordinator lasts only as long as the transition.
    EXPECT_EQ(navigation->transitionCoordinator(), nullptr);
}

TEST_F(UINavigationControllerTest, SettingTheStackWithoutChangingTheTopTellsTheDelegateNothing) {
    auto navigation = showNavigation(screen("A"));
    navigation->pushViewController(screen("B"), false);
    delegate->shown.clear();

    // Replacing only the bottom entry keeps B on top, so the user sees no change and the delegate
    // hears nothing.
    navigation->setViewControllers({screen("Z"), navigation->viewControllers()[1]}, false);

    EXPECT_TRUE(delegate->shown.empty());
    EXPECT_EQ(titles(*navigation), (Strings{"Z", "B"}));
}

TEST_F(UINavigationControllerTest, RetryReplacesTheEntryBelowTheTopThenPops) {
    auto navigation = showNavigation(screen("Menu"));
    // Weak pointers let the test check that the quiz and results screens are released after they
    // leave the stack.
    std::weak_ptr<UIViewController> quiz;
    std::weak_ptr<UIViewController> results;
    {
        auto quizScreen = screen("Quiz");
        auto resultsScreen = screen("Results");
        quiz = quizScreen;
        results = resultsScreen;
        navigation->pushViewController(quizScreen, true);
        driver.advance(1);
        navigation->pushViewController(resultsScreen, true);
        driver.advance(1);
    }
    delegate->shown.clear();

    // What the results screen's retry does.
    auto controllers = navigation->viewControllers();
    // Replacing the entry below the top keeps Results visible; the pop that follows then reveals
    // the new screen.
    controllers[controllers.size() - 2] = screen("Retry");
    // Done without animation so the stack is already changed when the animated pop starts.
    navigation->setViewControllers(controllers, false);
    navigation->popViewControllerAnimated(true);
    // The local copy still holds Results; clearing it leaves the stack and the transition as the
    // only owners, so expiry can be checked.
    controllers.clear();
    driver.advance(1);

    EXPECT_EQ(titles(*navigation), (Strings{"Menu", "Retry"}));
    ASSERT_EQ(delegate->shown.size(), 1u);
    // The stack edit under the top told the delegate nothing; only the pop counts, reported as
    // going from Results to Retry.
    EXPECT_EQ(delegate->shown[0].shown, "Retry");
    EXPECT_EQ(delegate->shown[0].from, "Results");
    EXPECT_TRUE(quiz.expired());
    EXPECT_TRUE(results.expired());
}

TEST_F(UINavigationControllerTest, CloseRemovesTheEntryBelowTheTopThenPops) {
    auto navigation = showNavigation(screen("Menu"));
    // Practice sits below Quiz, so removing Quiz reveals Practice when Results is popped.
    navigation->pushViewController(screen("Practice"), false);
    std::weak_ptr<UIViewController> quiz;
    std::weak_ptr<UIViewController> results;
    {
        auto quizScreen = screen("Quiz");
        auto resultsScreen = screen("Results");
        quiz = quizScreen;
        results = resultsScreen;
        navigation->pushViewController(quizScreen, false);
        navigation->pushViewController(resultsScreen, false);
    }
    delegate->shown.clear();

    // What the results screen's close does.
    auto controllers = navigation->viewControllers();
    // Erases the entry just below the top, which is Quiz, keeping Results on top.
    controllers.erase(controllers.end() - 2);
    navigation->setViewControllers(controllers, false);
    navigation->popViewControllerAnimated(true);
    // Drops the local copy's strong hold on Results so its release can be seen after the slide.
    controllers.clear();
    driver.advance(1);

    // The stack ends one entry shorter, and Quiz went without the user ever seeing it.
    EXPECT_EQ(titles(*navigation), (Strings{"Menu", "Practice"}));
    ASSERT_EQ(delegate->shown.size(), 1u);
    EXPECT_EQ(delegate->shown[0].shown, "Practice");
    EXPECT_EQ(delegate->shown[0].from, "Results");
    EXPECT_TRUE(quiz.expired());
    EXPECT_TRUE(results.expired());
}

TEST_F(UINavigationControllerTest, PoppedControllerIsReleasedWhenTheSlideEnds) {
    auto navigation = showNavigation(screen("A"));
    std::weak_ptr<UIViewController> pushed;
    {
        auto b = screen("B");
        pushed = b;
        // The push is animated so a strong reference to B exists only in the controller once the
        // block ends.
        navigation->pushViewController(b, true);
    }
    driver.advance(1);
    // The animated pop keeps B alive while it slides out; it is released only when the animation
    // finishes.
    navigation->popViewControllerAnimated(true);
    EXPECT_FALSE(pushed.expired()); // still sliding out
    driver.advance(1);
    EXPECT_TRUE(pushed.expired());
}

TEST_F(UINavigationControllerTest, AnOperationDuringATransitionEndsItFirst) {
    auto navigation = showNavigation(screen("A"));
    navigation->pushViewController(screen("B"), true);
    // The second push starts while the first is still animating; the first is completed before C
    // is pushed.
    navigation->pushViewController(screen("C"), true);
    driver.advance(1);

    EXPECT_EQ(titles(*navigation), (Strings{"A", "B", "C"}));
    ASSERT_EQ(delegate->shown.size(), 3u);
    EXPECT_EQ(delegate->shown[1].shown, "B");
    // C is reported as coming from B, which shows the first push had finished before the second
    // began.
    EXPECT_EQ(delegate->shown[2].from, "B");
}

TEST_F(UINavigationControllerTest, BarShowsTheBackTitleOfThePreviousScreen) {
    // The root's own title is long; the back title set next is what the bar uses for it.
    auto root = screen("Главное меню длинное название экрана");
    root->navigationItem().setBackButtonTitle("Меню");
    auto navigation = showNavigation(root);
    auto bar = navigation->navigationBar();

    struct Case {
        UINavigationItem::BackButtonDisplayMode mode;
        std::optional<std::string> backTitle;
        const char* shown;
    };
    using Mode = UINavigationItem::BackButtonDisplayMode;
    // Each case sets the root's display mode and back title, and gives the text the bar should
    // show on B's back button.
    Case cases[] = {
        {Mode::defaultMode, "Меню", "Меню"},
        {Mode::generic, "Меню", "Меню"},
        {Mode::minimal, "Меню", ""},
        // Too long for a third of the bar: the generic title.
        {Mode::generic, "Очень длинное название предыдущего экрана", "Назад"},
        {Mode::defaultMode, std::nullopt, "Назад"},
    };
    // Pushing B makes the root the previous screen, whose item decides the back button text.
    navigation->pushViewController(screen("B"), false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        root->navigationItem().setBackButtonDisplayMode(c.mode);
        root->navigationItem().setBackButtonTitle(c.backTitle);
        // Laying out the window makes the bar apply the changed item before its displayed text is
        // read.
        driver.keyWindow()->layoutIfNeeded();
        EXPECT_EQ(bar->displayedBackTitle(), c.shown);
        // Even in minimal mode, with no text, the back button itself stays visible.
        EXPECT_FALSE(bar->backButton()->isHidden());
    }
    // Changing the back title never touches the small title, which is the top screen's.
    EXPECT_EQ(bar->titleLabel()->text(), "B");
}

TEST_F(UINavigationControllerTest, BackButtonTapPops) {
    auto navigation = showNavigation(screen("A"));
    navigation->pushViewController(screen("B"), false);
    auto back = navigation->navigationBar()->backButton();
    // The test calls the button's tap handler directly instead of going through touch handling, so
    // the handler must be set.
    ASSERT_TRUE(back->onTap);

    back->onTap(*back);
    driver.advance(1);

    EXPECT_EQ(titles(*navigation), (Strings{"A"}));
    // On the root alone the back button is hidden.
    EXPECT_TRUE(navigation->navigationBar()->backButton()->isHidden());
}

TEST_F(UINavigationControllerTest, InteractivePopFinishesOrSpringsBack) {
    auto navigation = showNavigation(screen("A"));
    navigation->pushViewController(screen("B"), false);
    delegate->shown.clear();
    log->take();

    // With B pushed over A an interactive pop may begin.
    ASSERT_TRUE(navigation->canBeginInteractivePop());
    navigation->beginInteractivePop();
    navigation->updateInteractivePop(0.3);
    // Ending with false cancels the pop whatever the progress given, so the stack stays as it was.
    navigation->endInteractivePop(false);
    driver.advance(1);
    EXPECT_EQ(titles(*navigation), (Strings{"A", "B"}));
    EXPECT_TRUE(delegate->shown.empty());
    // A cancelled pop first runs the will-callbacks for the pop, then the reverse ones, and ends
    // with A gone and B back in view. No didAppear for A runs and the delegate hears nothing.
    EXPECT_EQ(log->take(),
              (Strings{"B.viewWillDisappear", "A.viewWillAppear", "A.viewWillDisappear",
                       "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear"}));

    navigation->beginInteractivePop();
    navigation->updateInteractivePop(0.7);
    // Ending with true finishes the pop, which the delegate hears once with a coordinator, as from
    // B.
    navigation->endInteractivePop(true);
    driver.advance(1);
    EXPECT_EQ(titles(*navigation), (Strings{"A"}));
    ASSERT_EQ(delegate->shown.size(), 1u);
    EXPECT_TRUE(delegate->shown[0].hadCoordinator);
    EXPECT_EQ(delegate->shown[0].from, "B");
}

TEST_F(UINavigationControllerTest, NoAppearanceUntilTheControllerIsShown) {
    // The controller is built and pushed to without ever being shown by the driver.
    auto navigation = std::make_shared<UINavigationController>(screen("A"));
    navigation->setDelegate(delegate);
    navigation->pushViewController(screen("B"), true);
    // Before showing, only the parent changes happen; no view loads and the delegate hears
    // nothing.
    EXPECT_EQ(log->take(), (Strings{"A.didMoveToParent", "B.didMoveToParent"}));
    EXPECT_TRUE(delegate->shown.empty());

    driver.start(navigation);
    // Only the top screen B appears when shown; A's view never loads since it is not visible.
    EXPECT_EQ(log->take(), (Strings{"B.viewDidLoad", "B.viewWillAppear", "B.viewDidAppear"}));
    ASSERT_EQ(delegate->shown.size(), 1u);
    EXPECT_EQ(delegate->shown[0].shown, "B");
    // The first showing has no coordinator even though the push before it asked for animation.
    EXPECT_FALSE(delegate->shown[0].hadCoordinator);
}

TEST_F(UINavigationControllerTest, ANavigationUnderAFullScreenCoverIsToldWithTheScreenLeft) {
    auto navigation = showNavigation(screen("A"));
    navigation->pushViewController(screen("B"), false);
    auto cover = screen("Cover");
    // Full-screen style hides the navigation controller entirely while the cover is up.
    cover->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
    navigation->presentViewController(cover, true);
    driver.advance(1);
    delegate->shown.clear();

    // Two changes under the cover: the screen left is the one the user last saw.
    navigation->pushViewController(screen("C"), true);
    navigation->popToRootViewControllerAnimated(true);
    // While covered, neither the push nor the pop to root is reported.
    EXPECT_TRUE(delegate->shown.empty());

    bool presenterFree = false;
    // The handler runs inside the delegate call, so it records whether the cover had already gone
    // when the delegate heard of the change.
    delegate->onShow = [&](UINavigationController& controller) {
        presenterFree = controller.presentedViewController() == nullptr;
    };
    cover->dismissViewControllerAnimated(true);
    driver.advance(1);

    ASSERT_EQ(delegate->shown.size(), 1u);
    // The two changes under the cover collapse into one: from B, the last screen seen, to A, the
    // screen now on top.
    EXPECT_EQ(delegate->shown[0].shown, "A");
    EXPECT_TRUE(delegate->shown[0].hadCoordinator);
    EXPECT_EQ(delegate->shown[0].from, "B");
    EXPECT_TRUE(presenterFree);
    // The coordinator of the dismissal does not outlive it.
    EXPECT_EQ(navigation->transitionCoordinator(), nullptr);
}

// One case of the parameterized cover test: a name used for the test's title and whether the push
// and the cover are animated.
struct PushedCoverCase {
    const char* name;
    bool animatedPush;
    bool animatedCover;
};

class UINavigationControllerCoverTest : public UINavigationControllerTest,
                                        public ::testing::WithParamInterface<PushedCoverCase> {};

// The delegate heard of the pushed screen once; a full-screen cover over it, come and gone,
// changes nothing it has to hear of.
TEST_P(UINavigationControllerCoverTest, ACoverOverAPushedScreenTellsTheDelegateNothingNew) {
    // Each instantiation runs this test with one of the four push and cover combinations listed
    // below.
    const PushedCoverCase& c = GetParam();
    auto navigation = std::make_shared<UINavigationController>(screen("A"));
    navigation->setDelegate(delegate);
    driver.start(navigation);
    navigation->pushViewController(screen("B"), c.animatedPush);
    // Settling must succeed, which means the push, and later the cover and its dismissal, all
    // finish before the next step.
    ASSERT_TRUE(driver.settle());
    // The delegate has heard of A's first showing and of B's push.
    ASSERT_EQ(delegate->shown.size(), 2u);
    EXPECT_EQ(delegate->shown[1].shown, "B");

    auto cover = screen("Cover");
    cover->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
    // The cover is presented from B, the top screen, instead of from the navigation controller.
    navigation->topViewController()->presentViewController(cover, c.animatedCover);
    ASSERT_TRUE(driver.settle());
    cover->dismissViewControllerAnimated(c.animatedCover);
    ASSERT_TRUE(driver.settle());

    // The delegate still has just the two entries, and B is still on top.
    EXPECT_EQ(delegate->shown.size(), 2u);
    EXPECT_EQ(navigation->topViewController()->title(), "B");
}

INSTANTIATE_TEST_SUITE_P(Transitions, UINavigationControllerCoverTest,
                         ::testing::Values(PushedCoverCase{"animated", true, true},
                                           PushedCoverCase{"immediate", false, false},
                                           PushedCoverCase{"animatedPushOnly", true, false},
                                           PushedCoverCase{"animatedCoverOnly", false, true}),
                         [](const testing::TestParamInfo<PushedCoverCase>& info) {
                             // Names each instantiation after its case so failures show which
                             // combination failed.
                             return info.param.name;
                         });

TEST_F(UINavigationControllerTest, ACoverOverAnUnchangedTopTellsTheDelegateNothing) {
    auto navigation = showNavigation(screen("A"));
    navigation->pushViewController(screen("B"), false);
    auto cover = screen("Cover");
    cover->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
    navigation->presentViewController(cover, false);
    delegate->shown.clear();

    // Keeps a strong reference to B so it can be pushed back after it is popped.
    auto b = navigation->viewControllers()[1];
    navigation->popViewControllerAnimated(false);
    // Popping and pushing B again under the cover leaves the same top screen, so at dismissal
    // there is no change to report.
    navigation->pushViewController(b, false);
    cover->dismissViewControllerAnimated(false);
    driver.advance(1);

    EXPECT_TRUE(delegate->shown.empty());
}

} // namespace
