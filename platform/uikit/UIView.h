#pragma once

#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/NSLayoutAnchor.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UITraitCollection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

class UIViewController;
class ViewLayoutEngine;
struct ViewAnimationState;

inline constexpr CGFloat UIViewNoIntrinsicMetric = -1;
inline constexpr CGSize UILayoutFittingCompressedSize{0, 0};
inline constexpr CGSize UILayoutFittingExpandedSize{1e7, 1e7};

enum UIViewAutoresizing : unsigned {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleRightMargin = 1 << 2,
    UIViewAutoresizingFlexibleTopMargin = 1 << 3,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
    UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

enum UIViewAnimationOptions : unsigned {
    UIViewAnimationOptionNone = 0,
    UIViewAnimationOptionAllowUserInteraction = 1 << 1,
    UIViewAnimationOptionBeginFromCurrentState = 1 << 2,
    UIViewAnimationOptionCurveEaseInOut = 0 << 16, // the default curve
    UIViewAnimationOptionCurveEaseIn = 1 << 16,
    UIViewAnimationOptionCurveEaseOut = 2 << 16,
    UIViewAnimationOptionCurveLinear = 3 << 16,
};
inline constexpr UIViewAnimationOptions operator|(UIViewAnimationOptions a,
                                                  UIViewAnimationOptions b) {
    return UIViewAnimationOptions(unsigned(a) | unsigned(b));
}

enum class UILayoutConstraintAxis { horizontal, vertical };

// What drawing shows now: the model values, or where a running animation has them at this
// moment on the clock.
struct UIViewPresentation {
    CGRect frame;
    CGRect bounds;
    CGPoint center;
    CGAffineTransform transform;
    CGFloat alpha = 1;
    std::optional<UIColor> backgroundColor;
};

// A rectangle in the view tree. The superview owns its subviews; the back reference is weak.
// Views are created with std::make_shared.
//
// Geometry: the model keeps `center`, `bounds` and `transform`; `frame` is derived from them.
// Hit testing and layout use the model values, drawing uses `presentation()`.
//
// Layout: constraints of a whole tree are solved together by its root view's engine during
// `layoutIfNeeded`. The window (or a test) runs the layout pass at the end of a run-loop turn,
// prompted by the display-changed handler.
class UIView : public UIResponder {
public:
    UIView();
    explicit UIView(CGRect frame);
    ~UIView() override;

    std::shared_ptr<UIView> sharedFromThis() {
        return std::static_pointer_cast<UIView>(shared_from_this());
    }
    std::shared_ptr<const UIView> sharedFromThis() const {
        return std::static_pointer_cast<const UIView>(shared_from_this());
    }

    // Geometry (model values).
    CGRect frame() const;
    void setFrame(CGRect frame);
    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect bounds);
    CGPoint center() const { return center_; }
    void setCenter(CGPoint center);
    CGAffineTransform transform() const { return transform_; }
    void setTransform(CGAffineTransform transform);

    // Appearance (model values).
    CGFloat alpha() const { return alpha_; }
    void setAlpha(CGFloat alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    bool clipsToBounds() const { return layer_.masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_.setMasksToBounds(clips); }
    const std::optional<UIColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<UIColor> color);
    // Inherited from the superview when unset; the system blue at the root.
    UIColor tintColor() const;
    void setTintColor(std::optional<UIColor> color);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    CALayer& layer() { return layer_; }
    const CALayer& layer() const { return layer_; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) {
        accessibilityIdentifier_ = std::move(identifier);
    }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The view tree.
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubview(const std::shared_ptr<UIView>& view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<UIView>& view);
    void sendSubviewToBack(const std::shared_ptr<UIView>& view);
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    std::shared_ptr<UIView> superview() const;
    UIView* superviewPointer() const { return superviewRaw_; }
    bool isDescendantOfView(const UIView* view) const; // true for the view itself
    // The root of the tree when it is a window, else null.
    std::shared_ptr<UIView> window() const;
    // The topmost ancestor (the view itself without a superview).
    UIView& rootView();
    std::shared_ptr<UIResponder> nextResponder() const override;
    // The view's controller sets itself here so that it comes next in the responder chain.
    void setNextResponderOverride(std::weak_ptr<UIResponder> responder) {
        nextResponderOverride_ = std::move(responder);
    }
    virtual void didAddSubview(UIView& subview);
    virtual void willRemoveSubview(UIView& subview);
    virtual void didMoveToSuperview();
    virtual void didMoveToWindow();
    // A subview was hidden or shown.
    virtual void subviewVisibilityDidChange(UIView& subview);

    // Coordinates. A null view means the root's coordinates.
    CGPoint convertPoint(CGPoint point, const UIView* toView) const;
    CGPoint convertPointFrom(CGPoint point, const UIView* fromView) const;
    CGRect convertRect(CGRect rect, const UIView* toView) const;
    CGRect convertRectFrom(CGRect rect, const UIView* fromView) const;

    // Hit testing in the view's own coordinates: skips hidden, non-interactive and nearly
    // transparent views; subviews are asked front to back.
    virtual std::shared_ptr<UIView> hitTest(CGPoint point);
    virtual bool pointInside(CGPoint point) const;

    // Margins and guides. The root view of a view controller keeps at least the system's
    // minimum at its sides, whatever is set.
    UIEdgeInsets layoutMargins() const;
    void setLayoutMargins(UIEdgeInsets margins);
    bool insetsLayoutMarginsFromSafeArea() const { return insetsLayoutMarginsFromSafeArea_; }
    void setInsetsLayoutMarginsFromSafeArea(bool insets);
    bool preservesSuperviewLayoutMargins() const { return preservesSuperviewLayoutMargins_; }
    void setPreservesSuperviewLayoutMargins(bool preserves);
    // The margins with the safe area added when the view insets its margins from it.
    UIEdgeInsets effectiveLayoutMargins() const;
    virtual void layoutMarginsDidChange();
    // The part of the bounds not covered by the root's safe area insets.
    UIEdgeInsets safeAreaInsets() const;
    // The window sets the insets of its root (status bar, rounded corners, home indicator).
    void setRootSafeAreaInsets(UIEdgeInsets insets);
    virtual void safeAreaInsetsDidChange();
    UILayoutGuide& layoutMarginsGuide();
    UILayoutGuide& safeAreaLayoutGuide();
    // The margins' area narrowed to a comfortable reading width and centred.
    UILayoutGuide& readableContentGuide();
    void addLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide);
    void removeLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide);
    const std::vector<std::shared_ptr<UILayoutGuide>>& layoutGuides() const { return guides_; }

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Runs the layout pass of the whole tree (constraints are solved per tree) if anything in it
    // asked for one, then lays out this view and its subviews that need it.
    void layoutIfNeeded();
    // Called top down during the layout pass, after the constraints have been applied.
    virtual void layoutSubviews();
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    // True: the frame set by code is fixed in the solver, and constraints must not move it.
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);

    // Auto Layout.
    NSLayoutXAxisAnchor leadingAnchor() { return {item_, NSLayoutAttribute::leading}; }
    NSLayoutXAxisAnchor trailingAnchor() { return {item_, NSLayoutAttribute::trailing}; }
    NSLayoutXAxisAnchor leftAnchor() { return {item_, NSLayoutAttribute::left}; }
    NSLayoutXAxisAnchor rightAnchor() { return {item_, NSLayoutAttribute::right}; }
    NSLayoutXAxisAnchor centerXAnchor() { return {item_, NSLayoutAttribute::centerX}; }
    NSLayoutYAxisAnchor topAnchor() { return {item_, NSLayoutAttribute::top}; }
    NSLayoutYAxisAnchor bottomAnchor() { return {item_, NSLayoutAttribute::bottom}; }
    NSLayoutYAxisAnchor centerYAnchor() { return {item_, NSLayoutAttribute::centerY}; }
    NSLayoutDimension widthAnchor() { return {item_, NSLayoutAttribute::width}; }
    NSLayoutDimension heightAnchor() { return {item_, NSLayoutAttribute::height}; }
    // The active constraints this view holds (those whose items' nearest common ancestor it is).
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints() const;
    void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);

    // The natural size of the content; UIViewNoIntrinsicMetric for a dimension it has none in.
    virtual CGSize intrinsicContentSize() const;
    // The size the content needs when the layout gives it `width` (labels that wrap override it
    // to give their height at that width). The layout solves, asks this at the solved width and
    // solves again until the heights are stable. By default the intrinsic size.
    virtual CGSize intrinsicContentSizeForWidth(CGFloat width) const;
    void invalidateIntrinsicContentSize();
    UILayoutPriority contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentHuggingPriority(UILayoutPriority priority, UILayoutConstraintAxis axis);
    UILayoutPriority contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentCompressionResistancePriority(UILayoutPriority priority,
                                                 UILayoutConstraintAxis axis);
    // The size the constraints inside the view give it, as near to `targetSize` as they allow.
    CGSize systemLayoutSizeFittingSize(CGSize targetSize);
    CGSize systemLayoutSizeFittingSize(CGSize targetSize, UILayoutPriority horizontalFitting,
                                       UILayoutPriority verticalFitting);
    virtual CGSize sizeThatFits(CGSize size) const;
    void sizeToFit();

    // Traits: the window sets them on its root; other views inherit their superview's.
    const UITraitCollection& traitCollection() const { return traits_; }
    void setTraitCollection(const UITraitCollection& traits); // roots only
    virtual void traitCollectionDidChange(const UITraitCollection* previous);
    virtual void tintColorDidChange();

    // Drawing.
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // Draws the view's own content in its bounds coordinates, after its background and before
    // its subviews. Labels and image views override it.
    virtual void drawContent(cairo_t* cr) const;
    // Called whenever anything visible in any tree changes (display, layout, animation), so
    // that a window can schedule a frame.
    static void setDisplayChangedHandler(std::function<void()> handler);

    // Animation.
    UIViewPresentation presentation() const;
    bool hasRunningAnimations() const;
    static void animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                    const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = nullptr);
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = nullptr);
    // Changes made in `actions` apply at once, even inside an animation block.
    static void performWithoutAnimation(const std::function<void()>& actions);
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();

    // The name logs use for the view: its class and identifier.
    std::string debugName() const;

    // The view as an item of constraints.
    const std::shared_ptr<LayoutItem>& layoutItem() const { return item_; }

    // Calls `visit` for this view and all views below it, parents first.
    void forEachInTree(const std::function<void(UIView&)>& visit);

protected:
    // A window marks itself, so that window() finds it at the root.
    void markAsWindow() { isWindow_ = true; }

private:
    friend class ViewLayoutEngine;
    friend class UIViewController;
    friend class UILayoutGuide;
    friend class NSLayoutConstraint;
    friend class ViewAnimator;

    void setBoundsSize(CGSize size); // keeps the origin
    void boundsSizeDidChange(CGSize oldSize);
    void resizeSubviewsWithOldSize(CGSize oldSize);
    void geometryChanged(bool sizeChanged);
    void constraintsChanged(); // the tree needs its constraints solved again
    void traitsMayHaveChanged(const UITraitCollection& inherited);
    void tintMayHaveChanged();
    void removeConstraintsCrossing(UIView& subtree);
    void notifyWindowChange(UIView* oldWindow);
    void runLayoutPass();
    void setMinimumLayoutMargins(UIEdgeInsets minimum);
    void marginsChanged(); // own margins or how they apply
    static void displayChanged();

    CGPoint center_;
    CGRect bounds_;
    CGAffineTransform transform_;
    CGFloat alpha_ = 1;
    bool hidden_ = false;
    std::optional<UIColor> backgroundColor_;
    std::optional<UIColor> tintColor_;
    bool userInteractionEnabled_ = true;
    CALayer layer_;
    std::string accessibilityIdentifier_;
    int tag_ = 0;

    std::vector<std::shared_ptr<UIView>> subviews_;
    // Weak: the superview clears it when it goes. A raw pointer, so that a view may build its
    // subviews in its constructor, before any shared pointer owns it.
    UIView* superviewRaw_ = nullptr;
    std::weak_ptr<UIResponder> nextResponderOverride_;

    UIEdgeInsets layoutMargins_{8, 8, 8, 8};
    UIEdgeInsets minimumLayoutMargins_{}; // set by the controller whose root view this is
    // The controller whose root view this is: it hears of this view's layout passes and margin
    // changes. Cleared by the controller when it lets the view go.
    UIViewController* viewController_ = nullptr;
    bool insetsLayoutMarginsFromSafeArea_ = true;
    bool preservesSuperviewLayoutMargins_ = false;
    std::optional<UIEdgeInsets> rootSafeAreaInsets_;
    std::shared_ptr<UILayoutGuide> marginsGuide_;
    std::shared_ptr<UILayoutGuide> safeAreaGuide_;
    std::shared_ptr<UILayoutGuide> readableGuide_;
    std::vector<std::shared_ptr<UILayoutGuide>> guides_;

    bool isWindow_ = false;
    bool needsLayout_ = true;
    unsigned autoresizingMask_ = UIViewAutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool translatesMask_ = true;
    UILayoutPriority hugging_[2] = {250, 250};
    UILayoutPriority compression_[2] = {750, 750};

    UITraitCollection traits_;
    std::optional<UITraitCollection> ownTraits_;
    bool needsDisplay_ = true;

    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_; // active, held here
    std::shared_ptr<LayoutItem> item_;
    bool layoutPending_ = true;                       // on a root: the tree needs a layout pass
    std::unique_ptr<ViewLayoutEngine> engine_;        // only on a root that has been laid out
    std::unique_ptr<ViewLayoutEngine> fittingEngine_; // for systemLayoutSizeFittingSize
    std::unique_ptr<ViewAnimationState> animation_;
};
