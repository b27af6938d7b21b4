#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class UIView;
class UIViewController;

inline constexpr std::string_view UITransitionContextFromViewControllerKey =
    "UITransitionContextFromViewControllerKey";
inline constexpr std::string_view UITransitionContextToViewControllerKey =
    "UITransitionContextToViewControllerKey";

// What a running transition between two screens offers to code that wants to follow it. It
// exists from the start of a push, pop or set that changes the top screen until the delegate has
// heard that it ended.
class UIViewControllerTransitionCoordinator {
public:
    using Animation = std::function<void(UIViewControllerTransitionCoordinator& context)>;

    UIViewControllerTransitionCoordinator(std::shared_ptr<UIViewController> from,
                                          std::shared_ptr<UIViewController> to, bool animated,
                                          bool interactive, double duration);

    // The screen being left or the one coming, by key; null for any other key.
    std::shared_ptr<UIViewController> viewControllerForKey(std::string_view key) const;
    bool isAnimated() const { return animated_; }
    bool isInteractive() const { return interactive_; }
    bool isCancelled() const { return cancelled_; }
    double transitionDuration() const { return duration_; }

    // `animation` runs inside the transition's animation (at once when it is not animated);
    // `completion` runs when the transition ends, finished or cancelled.
    bool animateAlongsideTransition(Animation animation, Animation completion = nullptr);

    // Driven by the navigation controller.
    void runAlongsideAnimations();
    void finish(bool cancelled);

private:
    std::shared_ptr<UIViewController> from_;
    std::shared_ptr<UIViewController> to_;
    bool animated_;
    bool interactive_;
    bool cancelled_ = false;
    bool started_ = false;
    double duration_;
    std::vector<Animation> alongside_;
    std::vector<Animation> completions_;
};
