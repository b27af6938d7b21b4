#pragma once

#include "platform/uikit/CGGeometry.h"

typedef struct _cairo cairo_t;

// Adds the outline of a rounded rectangle to the current path of `cr`, clockwise, as a closed
// sub-path. The radius is clamped to half the shorter side. Continuous corners follow the
// curvature-continuous "squircle" (each corner eases in over about 1.53 radii of the edge);
// where the rectangle is too small for that, the corner falls back to a circular arc.
void appendRoundedRectPath(cairo_t* cr, CGRect rect, CGFloat radius, bool continuous);
