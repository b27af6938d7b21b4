#include "platform/uikit/ViewAnimator.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Context {
    bool animate = false;
    double start = 0;
    double duration = 0;
    unsigned curve = 0;
    bool fromCurrentState = false;
    std::shared_ptr<AnimationGroup> group;
};

bool animationsEnabled = true;
std::vector<Context> contexts;
std::vector<std::shared_ptr<AnimationGroup>> pendingGroups;
std::shared_ptr<NSTimer> frameTimer;

constexpr double frameInterval = 1.0 / 60;
constexpr unsigned curveMask = 3u << 16;

double now() {
    return Clock::shared().uptime();
}

bool isRunning(const PropertyAnimation& animation, double time) {
    return time < animation.start + animation.duration;
}

// One of the group's animations will not play to its end.
void interrupt(const std::shared_ptr<AnimationGroup>& group, double time) {
    if (!group) {
        return;
    }
    group->interrupted = true;
    if (--group->alive <= 0) {
        group->endTime = std::min(group->endTime, time);
    }
}

AnimatedValue modelValue(const UIView& view, AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::center:
        return view.center();
    case AnimatedProperty::bounds:
        return view.bounds();
    case AnimatedProperty::transform:
        return view.transform();
    case AnimatedProperty::alpha:
        return view.alpha();
    case AnimatedProperty::backgroundColor:
        return view.backgroundColor();
    }
    return CGFloat(0);
}

AnimatedValue presentationValue(const UIView& view, const ViewAnimationState* state,
                                AnimatedProperty property, double time) {
    AnimatedValue model = modelValue(view, property);
    if (!state) {
        return model;
    }
    const auto& running = state->running[std::size_t(property)];
    if (!running || !isRunning(*running, time)) {
        return model;
    }
    double linear = std::clamp((time - running->start) / running->duration, 0.0, 1.0);
    return ViewAnimator::interpolate(running->from, model,
                                     ViewAnimator::ease(running->curve, linear));
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

void tick() {
    double time = now();
    std::vector<std::shared_ptr<AnimationGroup>> due;
    auto it = std::stable_partition(pendingGroups.begin(), pendingGroups.end(),
                                    [&](const auto& group) { return group->endTime > time; });
    due.assign(it, pendingGroups.end());
    pendingGroups.erase(it, pendingGroups.end());
    if (pendingGroups.empty() && frameTimer) {
        frameTimer->invalidate();
        frameTimer.reset();
    }
    ViewAnimator::displayChanged();
    for (auto& group : due) {
        group->done = true;
        auto completion = std::move(group->completion);
        group->completion = nullptr;
        if (completion) {
            completion(!group->interrupted);
        }
    }
}

void ensureTimer() {
    if (frameTimer && frameTimer->isValid()) {
        return;
    }
    frameTimer =
        NSTimer::scheduledTimerWithTimeInterval(frameInterval, true, [](NSTimer&) { tick(); });
}

} // namespace

ViewAnimationState::~ViewAnimationState() {
    // A released view's animations end here; their blocks learn they did not finish.
    double time = now();
    for (auto& running : this->running) {
        if (running && isRunning(*running, time)) {
            interrupt(running->group, time);
        }
    }
}

void ViewAnimator::modelWillChange(UIView& view, AnimatedProperty property,
                                   const AnimatedValue& oldValue, const AnimatedValue& newValue) {
    double time = now();
    bool animate = animationsEnabled && !contexts.empty() && contexts.back().animate;
    if (!animate) {
        // A change without animation shows at once, ending any animation of the property.
        if (!view.animation_) {
            return;
        }
        auto& slot = view.animation_->running[std::size_t(property)];
        if (slot && isRunning(*slot, time)) {
            interrupt(slot->group, time);
        }
        slot.reset();
        return;
    }
    const Context& context = contexts.back();
    if (!view.animation_) {
        view.animation_ = std::make_unique<ViewAnimationState>();
    }
    auto& running = view.animation_->running[std::size_t(property)];
    if (running && running->group == context.group) {
        running->to = newValue; // set twice in one block: one animation to the last value
        return;
    }
    AnimatedValue from = context.fromCurrentState
                             ? presentationValue(view, view.animation_.get(), property, time)
                             : oldValue;
    if (running && isRunning(*running, time)) {
        interrupt(running->group, time);
    }
    running = PropertyAnimation{from,          newValue,     context.start, context.duration,
                                context.curve, context.group};
    ++context.group->alive;
}

UIViewPresentation ViewAnimator::presentation(const UIView& view) {
    double time = now();
    const ViewAnimationState* state = view.animation_.get();
    UIViewPresentation p;
    p.center = std::get<CGPoint>(presentationValue(view, state, AnimatedProperty::center, time));
    p.bounds = std::get<CGRect>(presentationValue(view, state, AnimatedProperty::bounds, time));
    p.transform = std::get<CGAffineTransform>(
        presentationValue(view, state, AnimatedProperty::transform, time));
    p.alpha = std::get<CGFloat>(presentationValue(view, state, AnimatedProperty::alpha, time));
    p.backgroundColor = std::get<std::optional<UIColor>>(
        presentationValue(view, state, AnimatedProperty::backgroundColor, time));
    CGRect local{{-p.bounds.size.width / 2, -p.bounds.size.height / 2}, p.bounds.size};
    if (!CGAffineTransformIsIdentity(p.transform)) {
        local = CGRectApplyAffineTransform(local, p.transform);
    }
    p.frame = CGRectOffset(local, p.center.x, p.center.y);
    return p;
}

bool ViewAnimator::hasRunningAnimations(const UIView& view) {
    if (!view.animation_) {
        return false;
    }
    double time = now();
    for (const auto& running : view.animation_->running) {
        if (running && isRunning(*running, time)) {
            return true;
        }
    }
    return false;
}

void ViewAnimator::animate(double duration, double delay, UIViewAnimationOptions options,
                           const std::function<void()>& animations,
                           std::function<void(bool)> completion) {
    // A run loop reset (tests changing the clock) dropped the frame timer: what was pending
    // belongs to the old clock.
    if (frameTimer && !frameTimer->isValid()) {
        frameTimer.reset();
        pendingGroups.clear();
    }
    double time = now();
    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    Context context;
    context.animate = animationsEnabled && duration > 0;
    context.start = time + std::max(0.0, delay);
    context.duration = duration;
    context.curve = unsigned(options) & curveMask;
    context.fromCurrentState = options & UIViewAnimationOptionBeginFromCurrentState;
    context.group = group;
    group->endTime = context.animate ? context.start + duration : time;
    contexts.push_back(context);
    if (animations) {
        animations();
    }
    contexts.pop_back();
    // Nothing to animate: the completion still runs, on a later turn, as finished.
    if (group->alive == 0) {
        group->endTime = std::min(group->endTime, time);
    }
    pendingGroups.push_back(group);
    ensureTimer();
    UIView::displayChanged();
}

void ViewAnimator::performWithoutAnimation(const std::function<void()>& actions) {
    contexts.push_back(Context{});
    if (actions) {
        actions();
    }
    contexts.pop_back();
}

void ViewAnimator::displayChanged() {
    UIView::displayChanged();
}

void ViewAnimator::setEnabled(bool enabled) {
    animationsEnabled = enabled;
}

bool ViewAnimator::isEnabled() {
    return animationsEnabled;
}

double ViewAnimator::ease(unsigned curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    double x1, y1, x2, y2;
    switch (curve & curveMask) {
    case UIViewAnimationOptionCurveLinear:
        return t;
    case UIViewAnimationOptionCurveEaseIn:
        x1 = 0.42, y1 = 0, x2 = 1, y2 = 1;
        break;
    case UIViewAnimationOptionCurveEaseOut:
        x1 = 0, y1 = 0, x2 = 0.58, y2 = 1;
        break;
    default:
        x1 = 0.42, y1 = 0, x2 = 0.58, y2 = 1;
        break;
    }
    // A cubic Bezier from (0,0) to (1,1): find the parameter whose x is t, then take its y.
    auto bezier = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    double lo = 0, hi = 1, s = t;
    for (int i = 0; i < 60; ++i) {
        double x = bezier(x1, x2, s);
        if (std::abs(x - t) < 1e-9) {
            break;
        }
        if (x < t) {
            lo = s;
        } else {
            hi = s;
        }
        s = (lo + hi) / 2;
    }
    return bezier(y1, y2, s);
}

AnimatedValue ViewAnimator::interpolate(const AnimatedValue& from, const AnimatedValue& to,
                                        double t) {
    if (t >= 1) {
        return to;
    }
    if (const auto* a = std::get_if<CGPoint>(&from)) {
        const auto& b = std::get<CGPoint>(to);
        return CGPoint{lerp(a->x, b.x, t), lerp(a->y, b.y, t)};
    }
    if (const auto* a = std::get_if<CGRect>(&from)) {
        const auto& b = std::get<CGRect>(to);
        return CGRectMake(lerp(a->origin.x, b.origin.x, t), lerp(a->origin.y, b.origin.y, t),
                          lerp(a->size.width, b.size.width, t),
                          lerp(a->size.height, b.size.height, t));
    }
    if (const auto* a = std::get_if<CGAffineTransform>(&from)) {
        const auto& b = std::get<CGAffineTransform>(to);
        return CGAffineTransform{lerp(a->a, b.a, t), lerp(a->b, b.b, t),   lerp(a->c, b.c, t),
                                 lerp(a->d, b.d, t), lerp(a->tx, b.tx, t), lerp(a->ty, b.ty, t)};
    }
    if (const auto* a = std::get_if<CGFloat>(&from)) {
        return lerp(*a, std::get<CGFloat>(to), t);
    }
    const auto& a = std::get<std::optional<UIColor>>(from);
    const auto& b = std::get<std::optional<UIColor>>(to);
    if (!a && !b) {
        return std::optional<UIColor>();
    }
    // No colour fades as the other colour made transparent.
    UIColor start = a ? *a : b->colorWithAlphaComponent(0);
    UIColor end = b ? *b : a->colorWithAlphaComponent(0);
    return std::optional<UIColor>(UIColor::interpolate(start, end, t));
}
