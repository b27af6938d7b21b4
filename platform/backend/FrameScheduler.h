#pragma once

#include <optional>

// Decides between frames whether to draw and how long the event wait may sleep. A frame is drawn
// only while the window shows and something changed or an animation runs; otherwise the wait
// lasts until the run loop's next due work, or until an event comes when nothing is due.
class FrameScheduler {
public:
    static constexpr double defaultFrameInterval = 1.0 / 60;

    explicit FrameScheduler(double frameInterval = defaultFrameInterval)
        : frameInterval_(frameInterval) {}

    double frameInterval() const { return frameInterval_; }

    // Something visible changed: the next pass draws.
    void setNeedsFrame() { needsFrame_ = true; }
    bool needsFrame() const { return needsFrame_; }

    void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Whether to draw now. Animations draw at most once per frame interval.
    bool shouldDrawFrame(double now, bool animating) const;
    void frameDrawn(double now);

    // Seconds the event wait may sleep from `now`, given the run loop's next due time; empty
    // when nothing is due, so the wait lasts until an event comes.
    std::optional<double> waitTimeout(double now, std::optional<double> nextDue,
                                      bool animating) const;

private:
    std::optional<double> nextFrameTime(bool animating) const;

    double frameInterval_;
    bool needsFrame_ = true;
    bool visible_ = true;
    std::optional<double> lastFrame_;
};
