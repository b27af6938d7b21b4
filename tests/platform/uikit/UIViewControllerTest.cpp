/*
 * Tests view controller behaviour on a test driver that hosts a root controller in a key window
 * and advances time. The tests cover lazy view loading, loading from an interface file, trait
 * propagation, the lifecycle order for present and dismiss, sheet layout and swipe-to-dismiss,
 * full-screen covers and child containment. Screens made by `screen()` append "Name.event" entries
 * to a shared `LifecycleLog`. Each `log->take()` returns the entries since the previous take, so
 * tests usually drain the log once before the step they check. Presented screens are often held
 * only through `weak_ptr`s, so that `expired()` shows the hierarchy released them.
 */
#include "ControllerTestSupport.h"

#include "platform/backend/TestDriver.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIPresentationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Strings = std::vector<std::string>;

class UIViewControllerTest : public ::testing::Test {
protected:
    // Shared by every screen the fixture makes, so one log records the interleaved events of all
    // of them in order.
    std::shared_ptr<LifecycleLog> log = std::make_shared<LifecycleLog>();
    TestDriver driver;

    // The returned controller records its lifecycle events under `name` in the fixture's log.
    std::shared_ptr<RecordingViewController> screen(const std::string& name) {
        return std::make_shared<RecordingViewController>(name, log);
    }
};

TEST_F(UIViewControllerTest, ViewLoadsOnceOnFirstUse) {
    auto controller = screen("A");
    EXPECT_FALSE(controller->isViewLoaded());
    // The first call to `view()` loads the view. The second returns the same object and logs no
    // second `viewDidLoad`.
    auto view = controller->view();
    EXPECT_TRUE(controller->isViewLoaded());
    EXPECT_EQ(controller->view(), view);
    EXPECT_EQ(log->take(), (Strings{"A.viewDidLoad"}));
    // The controller comes after its view in the responder chain.
    EXPECT_EQ(view->nextResponder(), controller);
}

// A screen whose view comes from an interface file, with one outlet of its own.
class NibScreen : public UIViewController {
public:
    // The first argument names the interface file that is looked up under the resource directory's
    // "Interface" folder.
    NibScreen()
        : UIViewController("ControllerTestNibScreen", nullptr) {}
    // Keeps the outlets the base class declares, such as the root view, and adds the label.
    // Dropping the base outlets would leave the file's "view" outlet unconnected.
    std::vector<NibOutlet> nibOutlets() override {
        auto outlets = UIViewController::nibOutlets();
        outlets.push_back(outlet("captionLabel", captionLabel));
        return outlets;
    }
    // The outlets must already be connected when `viewDidLoad` runs; otherwise `lock()` here
    // returns null.
    void viewDidLoad() override { caption = captionLabel.lock()->text(); }

    std::weak_ptr<UILabel> captionLabel;
    std::string caption;
};

TEST_F(UIViewControllerTest, ViewComesFromTheInterfaceFileWithItsOutletsConnected) {
    TemporaryDirectory resources;
    std::filesystem::create_directories(resources / "Interface");
    // The file declares a 390 × 844 root frame, but the test expects the view to take the key
    // window's bounds once the driver starts it.
    std::ofstream(resources / "Interface" / "ControllerTestNibScreen.xml") << R"(<interface>
  <UIView id="root" frame="0 0 390 844" backgroundColor="systemBackground">
    <UILabel id="caption" text="Результаты"/>
    <constraint first="caption.top" second="root.safeArea.top" constant="20"/>
    <constraint first="caption.leading" second="root.margins.leading"/>
  </UIView>
  <outlet receiver="owner" name="view" object="root"/>
  <outlet receiver="owner" name="captionLabel" object="caption"/>
</interface>)";
    ScopedEnvironment environment;
    // Points resource lookup at the temporary directory, so the interface file written above is
    // the one that gets loaded.
    environment.set("VORED_RESOURCE_DIR", resources.path().string());

    auto screen = std::make_shared<NibScreen>();
    driver.start(screen);
    EXPECT_EQ(screen->caption, "Результаты");
    ASSERT_TRUE(screen->captionLabel.lock());
    EXPECT_TRUE(screen->captionLabel.lock()->isDescendantOfView(screen->view().get()));
    EXPECT_EQ(screen->view()->frame(), driver.keyWindow()->bounds());
}

TEST_F(UIViewControllerTest, AppearanceAndScaleChangesReachTheScreens) {
    auto controller = screen("A");
    driver.start(controller);
    // Reset after start so that only the two changes below are counted.
    controller->traitChanges = 0;

    UIScreen::mainScreen()->setUserInterfaceStyle(UIUserInterfaceStyle::dark);
    EXPECT_EQ(controller->traitCollection().userInterfaceStyle, UIUserInterfaceStyle::dark);
    UIScreen::mainScreen()->setScale(2);
    EXPECT_EQ(controller->traitCollection().displayScale, 2);
    EXPECT_EQ(controller->traitChanges, 2);

    // The main screen is shared, so its style and scale are set back to the defaults for later
    // tests.
    UIScreen::mainScreen()->setUserInterfaceStyle(UIUserInterfaceStyle::light);
    UIScreen::mainScreen()->setScale(1);
}

// The log entries expected after each step: the synchronous part of present, the rest after the
// animation, then the same two steps for dismiss.
struct PresentationCase {
    UIModalPresentationStyle style;
    Strings present;
    Strings presented;
    Strings dismiss;
    Strings dismissed;
};

class UIViewControllerPresentationTest : public UIViewControllerTest,
                                         public ::testing::WithParamInterface<PresentationCase> {};

TEST_P(UIViewControllerPresentationTest, PresentAndDismissRunTheLifecycleInOrder) {
    const auto& c = GetParam();
    auto root = screen("A");
    driver.start(root);
    log->take();
    std::weak_ptr<UIViewController> weakPresented;
    bool presentedDone = false;
    bool dismissedDone = false;
    {
        // The presented screen lives in an inner scope, so after this only the presentation keeps
        // it alive. That is what lets `weakPresented.expired()` at the end show it was released.
        auto presented = screen("P");
        weakPresented = presented;
        presented->setModalPresentationStyle(c.style);
        root->presentViewController(presented, true, [&] { presentedDone = true; });
    }
    EXPECT_EQ(log->take(), c.present);
    EXPECT_FALSE(presentedDone);
    // One second is enough for the presentation animation to finish, run the "did" events and call
    // the completion.
    driver.advance(1);
    EXPECT_EQ(log->take(), c.presented);
    EXPECT_TRUE(presentedDone);
    EXPECT_EQ(root->presentedViewController(), weakPresented.lock());
    EXPECT_EQ(weakPresented.lock()->presentingViewController(), root);

    weakPresented.lock()->dismissViewControllerAnimated(true, [&] { dismissedDone = true; });
    EXPECT_EQ(log->take(), c.dismiss);
    EXPECT_FALSE(dismissedDone); // runs after the animation
    driver.advance(1);
    EXPECT_EQ(log->take(), c.dismissed);
    EXPECT_TRUE(dismissedDone);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(weakPresented.expired());
}

INSTANTIATE_TEST_SUITE_P(Styles, UIViewControllerPresentationTest,
                         ::testing::Values(
                             // A sheet leaves the screen below in view: it hears nothing.
                             PresentationCase{UIModalPresentationStyle::automatic,
                                              {"P.viewDidLoad", "P.viewWillAppear"},
                                              {"P.viewDidAppear"},
                                              {"P.viewWillDisappear"},
                                              {"P.viewDidDisappear"}},
                             PresentationCase{
                                 UIModalPresentationStyle::fullScreen,
                                 {"P.viewDidLoad", "A.viewWillDisappear", "P.viewWillAppear"},
                                 {"A.viewDidDisappear", "P.viewDidAppear"},
                                 {"P.viewWillDisappear", "A.viewWillAppear"},
                                 {"P.viewDidDisappear", "A.viewDidAppear"}}));

TEST_F(UIViewControllerTest, ScreenInsideAContainerPresentsFromTheContainer) {
    // The navigation controller wraps screen A, which becomes its top controller.
    auto navigation = std::make_shared<UINavigationController>(screen("A"));
    driver.start(navigation);
    auto child = navigation->topViewController();
    auto sheet = screen("Sheet");

    child->presentViewController(sheet, false);
    // The child's request goes to its container, so the navigation controller becomes the
    // presenting controller, while the child still reports the sheet as presented.
    EXPECT_EQ(sheet->presentingViewController(), navigation);
    EXPECT_EQ(child->presentedViewController(), sheet);

    // A second presentation while one is up is refused.
    auto other = screen("Other");
    child->presentViewController(other, false);
    EXPECT_EQ(other->presentingViewController(), nullptr);

    // Dismissing from inside the presented screen's own container works too.
    auto inner = std::make_shared<UINavigationController>(screen("Dialog"));
    // The sheet is dismissed first so that the navigation controller is free to present again.
    sheet->dismissViewControllerAnimated(false);
    navigation->presentViewController(inner, false);
    // The dismiss call is made on a screen inside the presented container, not on the container
    // itself, and it still removes the whole presentation.
    inner->topViewController()->dismissViewControllerAnimated(false);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(UIViewControllerTest, PageSheetIsACardInCompactAndAFormInRegular) {
    struct Case {
        CGFloat width;
        CGRect expected;
    };
    // At width 390 the card starts 10 pt down and is taller than the remaining 834 pt by one
    // corner radius. At width 1024 a 540 × 620 form is centred at (242, 112).
    Case cases[] = {
        {390, CGRectMake(0, 10, 390, 844 - 10 + UIPresentationController::sheetCornerRadius)},
        {1024, CGRectMake((1024 - 540) / 2.0, (844 - 620) / 2.0, 540, 620)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto root = screen("A");
        // Each case starts a fresh root with its own window width.
        driver.start(root, CGSize{c.width, 844});
        auto sheet = screen("Sheet");
        root->presentViewController(sheet, false);
        driver.keyWindow()->layoutIfNeeded();
        EXPECT_EQ(sheet->view()->frame(), c.expected);
        // Dismissed without animation, so nothing from this case is left running into the next
        // one.
        root->dismissViewControllerAnimated(false);
    }
}

TEST_F(UIViewControllerTest, SwipingASheetDownClosesIt) {
    auto root = screen("A");
    driver.start(root);
    std::weak_ptr<UIViewController> weakSheet;
    {
        auto sheet = screen("Sheet");
        weakSheet = sheet;
        root->presentViewController(sheet, false);
    }
    auto presentation = weakSheet.lock()->presentationController();
    ASSERT_TRUE(presentation);
    ASSERT_TRUE(presentation->allowsSwipeToDismiss());

    // A short drag springs back.
    presentation->swipeMoved(40);
    presentation->swipeEnded(40, 100);
    driver.advance(1);
    ASSERT_FALSE(weakSheet.expired());
    EXPECT_EQ(root->presentedViewController(), weakSheet.lock());
    EXPECT_EQ(weakSheet.lock()->view()->transform(), CGAffineTransformIdentity);

    // A 400-pt drag ending at speed 300 closes the sheet.
    presentation->swipeMoved(400);
    presentation->swipeEnded(400, 300);
    // The local reference is dropped so it cannot keep the presentation, and with it possibly the
    // sheet, alive for the `expired()` check.
    presentation.reset();
    driver.advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(weakSheet.expired());
}

// `distance` is how far the finger moves down in points, `duration` is how long the drag takes in
// seconds, and `closes` is the expected outcome.
struct SwipeCase {
    const char* name;
    CGFloat distance;
    double duration;
    bool closes;
};

class UIViewControllerSwipeTest : public UIViewControllerTest,
                                  public ::testing::WithParamInterface<SwipeCase> {};

// A finger dragged down from the sheet's top part: a long drag or a quick flick closes it, a
// short slow one lets it spring back.
TEST_P(UIViewControllerSwipeTest, ADragDownClosesASheetOnlyWhenLongOrQuick) {
    const SwipeCase& c = GetParam();
    auto root = screen("A");
    driver.start(root);
    std::weak_ptr<UIViewController> weakSheet;
    {
        auto sheet = screen("Sheet");
        weakSheet = sheet;
        root->presentViewController(sheet, true);
    }
    // The animated presentation must finish first, so that `frame` is the sheet's resting
    // position.
    ASSERT_TRUE(driver.settle());
    CGRect frame = TestDriver::frameInWindow(*weakSheet.lock()->view());

    // Start 20 pt below the sheet's top edge at its horizontal middle.
    CGPoint start{CGRectGetMidX(frame), frame.origin.y + 20};
    driver.drag(start, {start.x, start.y + c.distance}, c.duration);
    ASSERT_TRUE(driver.settle());
    if (c.closes) {
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_TRUE(weakSheet.expired());
        return;
    }
    ASSERT_FALSE(weakSheet.expired());
    EXPECT_EQ(root->presentedViewController(), weakSheet.lock());
    // A drag that does not close the sheet must bring it back to exactly its starting frame.
    EXPECT_EQ(TestDriver::frameInWindow(*weakSheet.lock()->view()), frame);
}

INSTANTIATE_TEST_SUITE_P(Drags, UIViewControllerSwipeTest,
                         ::testing::Values(SwipeCase{"shortAndSlow", 40, 0.5, false},
                                           SwipeCase{"halfwayAndSlow", 150, 1.0, false},
                                           SwipeCase{"shortAndQuick", 40, 0.03, true},
                                           SwipeCase{"longAndSlow", 300, 1.0, true}),
                         [](const testing::TestParamInfo<SwipeCase>& info) {
                             return info.param.name;
                         });

struct CoverCase {
    const char* name;
    bool animatedIn;
    bool animatedOut;
    // When true, the cover is dismissed halfway through its incoming transition instead of after
    // it settles.
    bool outBeforeIn; // dismissed while it still slides in
};

class UIViewControllerCoverTest : public UIViewControllerTest,
                                  public ::testing::WithParamInterface<CoverCase> {};

// A full-screen screen hides the one below while it is up; once it has gone, the one below is
// in view again, however quickly the two transitions follow each other.
TEST_P(UIViewControllerCoverTest, TheScreenBelowAFullScreenOneComesBackWhenItGoes) {
    const CoverCase& c = GetParam();
    auto root = screen("A");
    auto caption = std::make_shared<UILabel>();
    caption->setText("Главный");
    caption->setFrame(CGRectMake(20, 100, 200, 30));
    // The label is added before start so that it can be found by its text in the window.
    root->view()->addSubview(caption);
    driver.start(root);
    ASSERT_TRUE(driver.viewWithText("Главный"));

    auto cover = screen("Cover");
    auto coverCaption = std::make_shared<UILabel>();
    coverCaption->setText("Поверх");
    coverCaption->setFrame(CGRectMake(20, 200, 200, 30));
    cover->view()->addSubview(coverCaption);
    cover->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
    root->presentViewController(cover, c.animatedIn);
    if (!c.outBeforeIn) {
        ASSERT_TRUE(driver.settle());
        EXPECT_EQ(driver.visibleTexts(), (Strings{"Поверх"}));
        // While the cover is up, the root's view is hidden and only the cover's text is visible.
        EXPECT_TRUE(root->view()->isHidden());
    } else {
        // Halfway through, the incoming transition is still running, which is the case
        // `outBeforeIn` exercises.
        driver.advance(UIPresentationController::transitionDuration / 2);
    }
    cover->dismissViewControllerAnimated(c.animatedOut);
    ASSERT_TRUE(driver.settle());

    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(root->view()->isHidden());
    EXPECT_EQ(driver.visibleTexts(), (Strings{"Главный"}));
    // Besides being visible again, the root's view must receive touches once more.
    ASSERT_TRUE(driver.tapText("Главный")); // and it takes touches again
}

INSTANTIATE_TEST_SUITE_P(Transitions, UIViewControllerCoverTest,
                         ::testing::Values(CoverCase{"animated", true, true, false},
                                           CoverCase{"immediate", false, false, false},
                                           CoverCase{"animatedInOnly", true, false, false},
                                           CoverCase{"goneWhileComingIn", true, true, true},
                                           CoverCase{"goneAtOnceWhileComingIn", true, false, true}),
                         [](const testing::TestParamInfo<CoverCase>& info) {
                             return info.param.name;
                         });

TEST_F(UIViewControllerTest, ChildrenFollowTheirParentsAppearance) {
    auto parent = screen("Parent");
    auto child = screen("Child");
    // Containment sequence: add the child, put its view in the parent's view, then call
    // `didMoveToParentViewController`. The log is drained after it.
    parent->addChildViewController(child);
    child->view()->setFrame(parent->view()->bounds());
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent.get());
    log->take();

    driver.start(parent);
    // Appearance events go parent first, then child, for both the "will" and the "did" phase.
    EXPECT_EQ(log->take(), (Strings{"Parent.viewWillAppear", "Child.viewWillAppear",
                                    "Parent.viewDidAppear", "Child.viewDidAppear"}));
    EXPECT_EQ(child->parentViewController(), parent);

    std::weak_ptr<UIViewController> weakChild = child;
    // Removal runs in the reverse order: `willMove` to null, take the view out, then detach. Once
    // the local reference is dropped, nothing else holds the child.
    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    child.reset();
    EXPECT_TRUE(parent->childViewControllers().empty());
    EXPECT_TRUE(weakChild.expired());
}

} // namespace
