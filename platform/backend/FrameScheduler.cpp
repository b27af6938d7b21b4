#include "platform/backend/FrameScheduler.h"

#include <algorithm>

void FrameScheduler::setVisible(bool visible) {
    if (visible && !visible_) {
        needsFrame_ = true; // what was drawn before hiding may be stale or gone
    }
    visible_ = visible;
}

std::optional<double> FrameScheduler::nextFrameTime(bool animating) const {
    if (!visible_) {
        return std::nullopt;
    }
    if (needsFrame_ || (animating && !lastFrame_)) {
        return 0.0; // at once
    }
    if (animating) {
        return *lastFrame_ + frameInterval_;
    }
    return std::nullopt;
}

bool FrameScheduler::shouldDrawFrame(double now, bool animating) const {
    auto next = nextFrameTime(animating);
    return next && *next <= now;
}

void FrameScheduler::frameDrawn(double now) {
    needsFrame_ = false;
    lastFrame_ = now;
}

std::optional<double> FrameScheduler::waitTimeout(double now, std::optional<double> nextDue,
                                                  bool animating) const {
    std::optional<double> deadline = nextDue;
    if (auto frame = nextFrameTime(animating)) {
        deadline = deadline ? std::min(*deadline, *frame) : *frame;
    }
    if (!deadline) {
        return std::nullopt;
    }
    return std::max(0.0, *deadline - now);
}
