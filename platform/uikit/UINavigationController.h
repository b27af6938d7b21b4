#pragma once

#include "platform/uikit/UIViewController.h"

#include <cstdint>
#include <memory>
#include <vector>

class UINavigationBar;
class UINavigationControllerDelegate;
class UIScrollView;
class UIViewControllerTransitionCoordinator;

// A stack of screens with a navigation bar. Pushing slides the new screen in from the right
// over the old one, popping slides the top screen out to the right; a drag from the left edge
// pops as the finger goes and finishes or springs back on release.
//
// The stack owns its screens. A screen that leaves the stack is released when the transition
// that removes it has ended (unless the app holds it). Operations during a running transition
// first bring that transition to its end at once.
//
// Screens sit below the bar. A screen with a large title whose view is a scroll view scrolls
// under the large-title band, which shrinks into the bar as the content moves up; the
// controller then manages the top content inset of that scroll view.
class UINavigationController : public UIViewController {
public:
    static constexpr double transitionDuration = 0.35;
    static constexpr CGFloat edgeSwipeWidth = 20;
    // The screen below moves this share of the width while the top one slides.
    static constexpr CGFloat parallax = 0.3;

    UINavigationController();
    // initWithRootViewController.
    explicit UINavigationController(const std::shared_ptr<UIViewController>& root);
    ~UINavigationController() override;

    void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // The screen popped, or null when only the root is left.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
    // Replaces the stack. When the top screen changes, this is a transition like a push (to a
    // screen that was not in the stack) or a pop (to one that was).
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                            bool animated);
    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<UIViewController> topViewController() const;
    // What is presented over the top screen, else the top screen.
    std::shared_ptr<UIViewController> visibleViewController() const;

    const std::shared_ptr<UINavigationBar>& navigationBar();
    std::weak_ptr<UINavigationControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<UINavigationControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // The running transition, until the delegate has heard that it ended; null otherwise. A
    // change of the top screen made while a full-screen presentation covered the controller is
    // told to the delegate once the cover has gone, with a coordinator naming the screen left.
    std::shared_ptr<UIViewControllerTransitionCoordinator> transitionCoordinator() const;

    bool isInteractivePopEnabled() const { return interactivePopEnabled_; }
    void setInteractivePopEnabled(bool enabled) { interactivePopEnabled_ = enabled; }

    void loadView() override;
    void viewDidAppear(bool animated) override;

    // The edge swipe, driven by the controller's view (and by tests).
    bool canBeginInteractivePop() const;
    void beginInteractivePop();
    // progress: 0 (nothing moved) to 1 (the top screen fully out).
    void updateInteractivePop(CGFloat progress);
    void endInteractivePop(bool finish);
    bool isInteractivelyPopping() const;

    // Lays out the bar and the screens; called from the view's layout pass.
    void layoutContainer();

protected:
    std::vector<std::shared_ptr<UIViewController>> childrenForAppearance() const override;
    void childTitleDidChange(UIViewController& child) override;

private:
    enum class Kind { push, pop, interactivePop };
    struct Transition;

    void replaceStack(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated,
                      std::vector<std::shared_ptr<UIViewController>> added);
    void transition(Kind kind, std::shared_ptr<UIViewController> from,
                    std::shared_ptr<UIViewController> to,
                    std::vector<std::shared_ptr<UIViewController>> added,
                    std::vector<std::shared_ptr<UIViewController>> removed, bool animated);
    void changeStackOffScreen(bool changesTop, const std::shared_ptr<UIViewController>& from,
                              const std::shared_ptr<UIViewController>& to,
                              const std::vector<std::shared_ptr<UIViewController>>& added,
                              const std::vector<std::shared_ptr<UIViewController>>& removed);
    void finishTransition(std::uint64_t id, bool cancelled);
    void completeRunningTransition();
    bool isOnScreen() const;
    void installView(UIViewController& controller, bool onTop);
    void updateBar(const UIViewController* shown);
    void watchItems();
    bool largeTitleAt(std::size_t index) const;
    CGRect frameForController(const UIViewController& controller) const;
    void updateLargeTitleBand();
    static void followScrolling(const std::shared_ptr<UINavigationController>& controller);
    UIScrollView* bandScrollView() const;
    void setTransforms(UIViewController* from, UIViewController* to, Kind kind, CGFloat progress);

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> bar_;
    std::shared_ptr<UIView> contentView_;
    std::weak_ptr<UINavigationControllerDelegate> delegate_;
    std::unique_ptr<Transition> transition_;
    std::uint64_t nextTransitionID_ = 1;
    std::weak_ptr<UIViewController> lastShown_;
    // The screen last shown when the top changed while the controller was covered.
    std::shared_ptr<UIViewController> leftWhileHidden_;
    std::shared_ptr<UIViewControllerTransitionCoordinator> hiddenCoordinator_;
    bool interactivePopEnabled_ = true;
    CGFloat managedInsetTop_ = 0;
    std::weak_ptr<UIScrollView> managedScrollView_;
};
