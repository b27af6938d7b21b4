#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIModalPresentationStyle.h"

#include <functional>
#include <memory>

class UIView;
class UIViewController;

// Shows a presented screen over its presenter, in the window of the presenter's view:
//   - page and form sheets: a card from near the top in the compact width (its top corners
//     rounded, the screen below dimmed), a centred form in the regular width; a downward swipe
//     that starts on the card's top part closes it;
//   - full screen: covers the window, and the screen below leaves view;
//   - over full screen: covers the window over the screen below, which stays in view;
//   - popover: anchored at its source view in the regular width, a sheet in the compact width.
// The presented screen owns it; it knows both screens weakly.
class UIPresentationController : public std::enable_shared_from_this<UIPresentationController> {
public:
    static constexpr double transitionDuration = 0.35;
    static constexpr double fadeDuration = 0.2;
    static constexpr CGFloat sheetTopGap = 10; // below the safe area, compact width
    static constexpr CGFloat sheetCornerRadius = 10;
    static constexpr CGSize formSize{540, 620};
    // The part of a sheet's top that a swipe down starts on.
    static constexpr CGFloat swipeAreaHeight = 60;

    UIPresentationController(const std::shared_ptr<UIViewController>& presented,
                             const std::shared_ptr<UIViewController>& presenting);
    virtual ~UIPresentationController();

    std::shared_ptr<UIViewController> presentedViewController() const { return presented_.lock(); }
    std::shared_ptr<UIViewController> presentingViewController() const {
        return presenting_.lock();
    }
    // The view over the window that holds the presented view; null while not shown.
    std::shared_ptr<UIView> containerView() const { return container_; }
    // The style this presentation has now, with `automatic` and the size class worked out.
    UIModalPresentationStyle adaptivePresentationStyle() const;
    virtual CGRect frameOfPresentedViewInContainerView() const;
    // Where the presented view goes: the whole container for screens that draw their own
    // backdrop (alerts), else frameOfPresentedViewInContainerView.
    CGRect presentedViewFrame() const;

    // Driven by UIViewController.
    void present(bool animated, std::function<void()> completion);
    void dismiss(bool animated, std::function<void()> completion);
    bool isDismissing() const { return dismissing_; }
    // Sliding or fading in or out: the container takes no touches then.
    bool isTransitioning() const { return appearing_ || dismissing_; }

    // Called by the container view.
    void containerDidLayout();
    void swipeMoved(CGFloat distance);
    void swipeEnded(CGFloat distance, CGFloat velocity);
    bool allowsSwipeToDismiss() const;
    bool dimsBackground() const;
    void tappedOutside();

private:
    bool coversPresenter() const; // full screen: the screen below leaves view
    void animate(bool animated, double duration, const std::function<void()>& changes,
                 std::function<void()> done);
    void layoutPresentedView();
    void slideIn(bool animated, const std::shared_ptr<UIView>& view, bool covers,
                 std::function<void()> completion);
    void didSlideIn(bool covers);

    std::weak_ptr<UIViewController> presented_;
    std::weak_ptr<UIViewController> presenting_;
    std::shared_ptr<UIView> container_;
    std::shared_ptr<UIView> dimming_;
    bool presenterWasVisible_ = false;
    bool appearing_ = false;
    bool dismissing_ = false;
    CGFloat swipeOffset_ = 0;
};
