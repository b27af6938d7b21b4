#pragma once

namespace layout::strength {

// Strengths are weights in three tiers of a thousand steps each; `required` sits above them all
// and is never traded against the others.
double create(double a, double b, double c, double w = 1.0);

inline const double required = 1001001000.0;
inline const double strong = 1000000.0;
inline const double medium = 1000.0;
inline const double weak = 1.0;

// Clamps to [0, required]; NaN becomes 0.
double clip(double value);

// The platform's layout priority (1...1000) as a strength: 1000 is required; below it each step
// weighs about 1.9% more than the one before, so 750 is `strong`, 250 lies between `weak` and
// `medium`, and 999 stays well below `required`.
double fromPriority(double priority);

} // namespace layout::strength
