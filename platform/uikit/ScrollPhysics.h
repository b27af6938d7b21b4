#pragma once

#include "platform/uikit/CGGeometry.h"

// The motion of one axis of a scroll view, as a function of the time since it started, so that
// a frame at any moment of the clock shows the same offset whatever the frame rate.
//
// - deceleration: the velocity falls by `rate` every millisecond; the offset comes to rest at
//   the projected offset, or, when it runs past an edge on the way, springs back to that edge;
// - spring: a critically damped spring that lands exactly on its target;
// - curve: an ease-in-out move over a fixed duration (programmatic animated scrolling).
class ScrollPhysics {
public:
    static constexpr double decelerationRateNormal = 0.998; // per millisecond
    static constexpr double decelerationRateFast = 0.99;
    static constexpr double rubberBandCoefficient = 0.55;
    static constexpr double springStiffness = 10.9; // angular frequency, 1/s
    static constexpr double curveDuration = 0.3;

    // Where a release at `velocity` (points per second) comes to rest, edges aside.
    static double projectedOffset(double offset, double velocity,
                                  double rate = decelerationRateNormal);
    // The shown offset for a drag that would put the offset at `raw`: past an edge the content
    // follows the finger less and less, never more than `dimension` beyond it.
    static double rubberBand(double raw, double min, double max, double dimension);
    // The page (a multiple of `pageSize`, within min...max) that a paging release lands on: the
    // one nearest the projected offset, at most one page away from where the drag began.
    static double pageTarget(double startOffset, double offset, double velocity, double pageSize,
                             double min, double max);

    enum class Kind { none, decelerating, bouncing, spring, curve };

    void startDeceleration(double offset, double velocity, double min, double max, double scale);
    void startSpring(double offset, double velocity, double target);
    void startCurve(double from, double to, double duration = curveDuration);
    void stop() { kind_ = Kind::none; }
    // Moves the whole motion by `delta` (the content above it changed height).
    void shift(double delta);

    // Advances to `elapsed` seconds since the start; returns the offset then. When the motion
    // has ended, the offset is its exact resting place and isActive() is false.
    double step(double elapsed);

    bool isActive() const { return kind_ != Kind::none; }
    Kind kind() const { return kind_; }
    double velocity() const { return velocity_; }

private:
    double advance(double elapsed);
    void enterBounce(double edge, double velocity, double startTime);

    Kind kind_ = Kind::none;
    double start_ = 0; // seconds since the start at which the current phase began
    double from_ = 0;
    double to_ = 0;
    double initialVelocity_ = 0;
    double duration_ = 0;
    double min_ = 0;
    double max_ = 0;
    double scale_ = 1;
    double velocity_ = 0;
};
