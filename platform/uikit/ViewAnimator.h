#pragma once

#include "platform/uikit/UIView.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class NSTimer;

enum class AnimatedProperty { center, bounds, transform, alpha, backgroundColor };
inline constexpr std::size_t animatedPropertyCount = 5;

using AnimatedValue =
    std::variant<CGPoint, CGRect, CGAffineTransform, CGFloat, std::optional<UIColor>>;

// The completion of one animateWithDuration call, shared by the property animations it made.
struct AnimationGroup {
    std::function<void(bool)> completion;
    double endTime = 0;
    int alive = 0;            // property animations not replaced or cancelled
    bool interrupted = false; // one of them was
    bool done = false;
};

struct PropertyAnimation {
    AnimatedValue from;
    AnimatedValue to;
    double start = 0;
    double duration = 0;
    unsigned curve = 0; // the curve bits of UIViewAnimationOptions
    std::shared_ptr<AnimationGroup> group;
};

struct ViewAnimationState {
    std::array<std::optional<PropertyAnimation>, animatedPropertyCount> running;
    ~ViewAnimationState();
};

// Block animations. Model values change at once; each animated property keeps where it started
// and where it goes, and its presentation value follows Clock::shared(). A repeating timer on
// the main run loop ticks only while an animation runs: it fires completions and tells the
// window to draw.
class ViewAnimator {
public:
    // UIView's setters call this before the model changes.
    static void modelWillChange(UIView& view, AnimatedProperty property,
                                const AnimatedValue& oldValue, const AnimatedValue& newValue);
    static UIViewPresentation presentation(const UIView& view);
    static bool hasRunningAnimations(const UIView& view);

    static void animate(double duration, double delay, UIViewAnimationOptions options,
                        const std::function<void()>& animations,
                        std::function<void(bool)> completion);
    static void performWithoutAnimation(const std::function<void()>& actions);
    static void setEnabled(bool enabled);
    static bool isEnabled();

    // Tells the window that something on screen moved.
    static void displayChanged();

    // The eased progress of a curve at linear progress t in 0...1.
    static double ease(unsigned curve, double t);
    static AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double t);
};
