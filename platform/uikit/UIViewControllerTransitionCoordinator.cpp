#include "platform/uikit/UIViewControllerTransitionCoordinator.h"

#include "platform/uikit/UIViewController.h"

UIViewControllerTransitionCoordinator::UIViewControllerTransitionCoordinator(
    std::shared_ptr<UIViewController> from, std::shared_ptr<UIViewController> to, bool animated,
    bool interactive, double duration)
    : from_(std::move(from))
    , to_(std::move(to))
    , animated_(animated)
    , interactive_(interactive)
    , duration_(animated ? duration : 0) {
}

std::shared_ptr<UIViewController>
UIViewControllerTransitionCoordinator::viewControllerForKey(std::string_view key) const {
    if (key == UITransitionContextFromViewControllerKey) {
        return from_;
    }
    if (key == UITransitionContextToViewControllerKey) {
        return to_;
    }
    return nullptr;
}

bool UIViewControllerTransitionCoordinator::animateAlongsideTransition(Animation animation,
                                                                       Animation completion) {
    if (animation) {
        // Added after the animation began: run now, inside no animation.
        if (started_) {
            animation(*this);
        } else {
            alongside_.push_back(std::move(animation));
        }
    }
    if (completion) {
        completions_.push_back(std::move(completion));
    }
    return true;
}

void UIViewControllerTransitionCoordinator::runAlongsideAnimations() {
    started_ = true;
    auto animations = std::move(alongside_);
    for (auto& animation : animations) {
        animation(*this);
    }
}

void UIViewControllerTransitionCoordinator::finish(bool cancelled) {
    cancelled_ = cancelled;
    auto completions = std::move(completions_);
    for (auto& completion : completions) {
        completion(*this);
    }
}
