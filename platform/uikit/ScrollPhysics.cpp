#include "platform/uikit/ScrollPhysics.h"

#include <algorithm>
#include <cmath>

namespace {

// A finished motion is snapped to its exact resting place once it is closer than this.
constexpr double restDistance = 0.25;
constexpr double restVelocity = 5; // points per second

double decay(double rate) {
    return 1000 * std::log(rate);
} // < 0

} // namespace

double ScrollPhysics::projectedOffset(double offset, double velocity, double rate) {
    return offset - velocity / decay(rate);
}

double ScrollPhysics::rubberBand(double raw, double min, double max, double dimension) {
    if (dimension <= 0) {
        return std::clamp(raw, min, std::max(min, max));
    }
    auto band = [&](double overshoot) {
        return (1 - 1 / (overshoot * rubberBandCoefficient / dimension + 1)) * dimension;
    };
    if (raw < min) {
        return min - band(min - raw);
    }
    if (max < min) {
        max = min;
    }
    if (raw > max) {
        return max + band(raw - max);
    }
    return raw;
}

double ScrollPhysics::pageTarget(double startOffset, double offset, double velocity,
                                 double pageSize, double min, double max) {
    if (pageSize <= 0) {
        return std::clamp(offset, min, std::max(min, max));
    }
    double startPage = std::round(startOffset / pageSize);
    double page = std::round(projectedOffset(offset, velocity) / pageSize);
    page = std::clamp(page, startPage - 1, startPage + 1);
    return std::clamp(page * pageSize, min, std::max(min, max));
}

void ScrollPhysics::startDeceleration(double offset, double velocity, double min, double max,
                                      double scale) {
    min_ = min;
    max_ = std::max(min, max);
    scale_ = scale > 0 ? scale : 1;
    if (offset < min_ || offset > max_) {
        // Released past an edge: straight back to it.
        startSpring(offset, velocity, offset < min_ ? min_ : max_);
        return;
    }
    kind_ = Kind::decelerating;
    start_ = 0;
    from_ = offset;
    initialVelocity_ = velocity;
    velocity_ = velocity;
    double rest = projectedOffset(offset, velocity);
    to_ = std::round(rest * scale_) / scale_;
}

void ScrollPhysics::startSpring(double offset, double velocity, double target) {
    kind_ = Kind::spring;
    start_ = 0;
    from_ = offset;
    to_ = target;
    initialVelocity_ = velocity;
    velocity_ = velocity;
}

void ScrollPhysics::startCurve(double from, double to, double duration) {
    kind_ = Kind::curve;
    start_ = 0;
    from_ = from;
    to_ = to;
    duration_ = duration;
    velocity_ = 0;
}

void ScrollPhysics::shift(double delta) {
    from_ += delta;
    to_ += delta;
    min_ += delta;
    max_ += delta;
}

void ScrollPhysics::enterBounce(double edge, double velocity, double startTime) {
    kind_ = Kind::bouncing;
    start_ = startTime;
    from_ = edge;
    to_ = edge;
    initialVelocity_ = velocity;
    velocity_ = velocity;
}

double ScrollPhysics::step(double elapsed) {
    double x = advance(elapsed);
    // Reaching the target exactly is arriving: a view that settles on exact offsets must never
    // see the target while the motion still runs.
    if (x == to_) {
        kind_ = Kind::none;
        velocity_ = 0;
    }
    return x;
}

double ScrollPhysics::advance(double elapsed) {
    double t = std::max(0.0, elapsed - start_);
    switch (kind_) {
    case Kind::none:
        return to_;
    case Kind::decelerating: {
        double k = decay(decelerationRateNormal);
        double factor = std::exp(k * t);
        double x = from_ + initialVelocity_ * (factor - 1) / k;
        velocity_ = initialVelocity_ * factor;
        double edge = x < min_ ? min_ : (x > max_ ? max_ : x);
        if (edge != x) {
            // Find when the motion crossed the edge and bounce from there on.
            double ratio = 1 + (edge - from_) * k / initialVelocity_;
            double crossing = ratio > 0 ? std::log(ratio) / k : t;
            double crossingVelocity = initialVelocity_ * std::exp(k * crossing);
            enterBounce(edge, crossingVelocity, start_ + crossing);
            return advance(elapsed);
        }
        if (std::abs(to_ - x) < 0.5 / scale_ || std::abs(velocity_) < restVelocity) {
            kind_ = Kind::none;
            velocity_ = 0;
            to_ = std::clamp(to_, min_, max_);
            return to_;
        }
        return x;
    }
    case Kind::bouncing:
    case Kind::spring: {
        double w = springStiffness;
        double a = from_ - to_;
        double b = initialVelocity_ + w * a;
        double decayNow = std::exp(-w * t);
        double x = to_ + (a + b * t) * decayNow;
        velocity_ = (b - w * (a + b * t)) * decayNow;
        if (std::abs(x - to_) < restDistance && std::abs(velocity_) < restVelocity) {
            kind_ = Kind::none;
            velocity_ = 0;
            return to_;
        }
        return x;
    }
    case Kind::curve: {
        if (duration_ <= 0 || t >= duration_) {
            kind_ = Kind::none;
            return to_;
        }
        double p = t / duration_;
        double eased = p < 0.5 ? 4 * p * p * p : 1 - std::pow(-2 * p + 2, 3) / 2;
        return from_ + (to_ - from_) * eased;
    }
    }
    return to_;
}
