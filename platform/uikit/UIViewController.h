#pragma once

#include "platform/uikit/NibConnectable.h"
#include "platform/uikit/UIModalPresentationStyle.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UITraitCollection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSBundle;
class UINavigationController;
class UIPopoverPresentationController;
class UIPresentationController;
class UIView;

// A screen: it owns a view tree, loaded on first use from an interface file or built in code,
// and hears of the view's life in the platform's order:
//   viewDidLoad once; viewWillAppear, viewDidAppear, viewWillDisappear, viewDidDisappear as the
//   screen comes and goes (containers and presentations send them); viewWillLayoutSubviews and
//   viewDidLayoutSubviews around every layout pass of the view; viewLayoutMarginsDidChange
//   whenever the view's effective layout margins change (its own, the safe area's share, the
//   system minimum); traitCollectionDidChange when the view's traits change.
//
// The view keeps at least the system minimum margins at its sides (16 points in the compact
// width, 20 in the regular), so that its content lines up with the rows of a table, unless
// viewRespectsSystemMinimumLayoutMargins is turned off.
//
// Ownership: a parent owns its children, a navigation controller its stack, a presenter what it
// presents. The back references (parent, presenter) are weak.
//
// Controllers are created with std::make_shared.
class UIViewController : public UIResponder, public NibConnectable {
public:
    enum class AppearanceState { disappeared, appearing, appeared, disappearing };

    // A screen whose view is built in code (loadView) or given with setView.
    UIViewController();
    // initWithNibName: the view comes from the interface file `nibName` (the bundle is the main
    // one whatever is passed).
    UIViewController(std::string nibName, NSBundle* bundle);
    ~UIViewController() override;

    std::shared_ptr<UIViewController> sharedFromThis() {
        return std::static_pointer_cast<UIViewController>(shared_from_this());
    }

    // The view, loaded on first use.
    const std::shared_ptr<UIView>& view();
    std::shared_ptr<UIView> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<UIView> view);
    void loadViewIfNeeded();
    const std::string& nibName() const { return nibName_; }

    // Builds the view: from the interface file when the screen has one, else a plain view.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void viewLayoutMarginsDidChange() {}
    virtual void traitCollectionDidChange(const UITraitCollection* previous) { (void)previous; }
    // The view's traits when loaded; else the parent's or presenter's; else the defaults.
    UITraitCollection traitCollection() const;
    // The sides' least margins of the view in its size class; top and bottom are the view's own.
    UIEdgeInsets systemMinimumLayoutMargins() const;
    bool viewRespectsSystemMinimumLayoutMargins() const { return respectsMinimumMargins_; }
    void setViewRespectsSystemMinimumLayoutMargins(bool respects);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    UINavigationItem& navigationItem() { return navigationItem_; }
    const UINavigationItem& navigationItem() const { return navigationItem_; }
    // The nearest navigation controller among the ancestors.
    std::shared_ptr<UINavigationController> navigationController() const;

    // Containment.
    std::shared_ptr<UIViewController> parentViewController() const;
    UIViewController* parentViewControllerPointer() const { return parent_; }
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const {
        return children_;
    }
    // Calls willMoveToParentViewController(this) on the child; the caller adds its view and
    // then calls the child's didMoveToParentViewController(this).
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    // The caller first calls willMoveToParentViewController(nullptr); this calls
    // didMoveToParentViewController(nullptr).
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(UIViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(UIViewController* parent) { (void)parent; }
    bool isMovingToParentViewController() const { return movingToParent_; }
    bool isMovingFromParentViewController() const { return movingFromParent_; }

    // Presentation. A screen inside a container presents from the outermost container; a
    // screen that already presents something refuses another and says so on stderr.
    void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                               std::function<void()> completion = nullptr);
    // Dismisses what this screen (or its container) presents; from the presented screen or a
    // screen inside it, dismisses that presentation. The completion runs after the animation.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
    std::shared_ptr<UIViewController> presentedViewController() const;
    std::shared_ptr<UIViewController> presentingViewController() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    UIModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(UIModalPresentationStyle style);
    // Present when the style is popover (as for action sheets); its source view anchors the
    // screen in the regular width.
    std::shared_ptr<UIPopoverPresentationController> popoverPresentationController();
    // The presentation this screen is shown in, while it is presented.
    std::shared_ptr<UIPresentationController> presentationController() const;

    // Appearance, sent by containers, windows and presentations. Nested calls for a state the
    // screen is already in or going to are ignored.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    AppearanceState appearanceState() const { return appearance_; }

    std::shared_ptr<UIResponder> nextResponder() const override;

    // The interface file connects "view"; subclasses add theirs to this list.
    std::vector<NibOutlet> nibOutlets() override;

protected:
    // The children whose appearance follows this screen's: by default those whose view is in
    // this screen's view tree.
    virtual std::vector<std::shared_ptr<UIViewController>> childrenForAppearance() const;
    // A child's title changed (containers show titles).
    virtual void childTitleDidChange(UIViewController& child) { (void)child; }
    // Screens that draw their own backdrop and card (alerts) fill the presentation's area.
    virtual bool fillsPresentationContainer() const { return false; }
    // A tap on the dimmed area outside a presented screen.
    virtual void tappedOutsidePresentation() {}

private:
    friend class UIPresentationController;
    friend class UIView;
    friend class ViewControllerViewProbe;

    // From the view's layout pass and margin setters.
    void viewWillLayout();
    void viewDidLayout();
    void viewMarginsMayHaveChanged();
    void applyMinimumMargins();
    void viewTraitsDidChange(const UITraitCollection& previous);
    void setAppearance(AppearanceState state, bool animated);
    UIViewController& presentationRoot();
    void finishDismissal(std::function<void()> completion);

    std::string nibName_;
    std::shared_ptr<UIView> view_;
    std::shared_ptr<UIView> probe_;
    bool loadingView_ = false;
    std::string title_;
    UINavigationItem navigationItem_;

    UIViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<UIViewController>> children_;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;

    UIModalPresentationStyle presentationStyle_ = UIModalPresentationStyle::automatic;
    std::shared_ptr<UIViewController> presented_;
    std::weak_ptr<UIViewController> presenting_;
    std::shared_ptr<UIPresentationController> presentation_;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;

    AppearanceState appearance_ = AppearanceState::disappeared;
    bool appearanceAnimated_ = false;
    std::optional<UITraitCollection> lastTraits_;
    std::optional<UIEdgeInsets> lastMargins_;
    bool respectsMinimumMargins_ = true;
};
