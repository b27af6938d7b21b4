#include "platform/render/RoundedRectPath.h"

#include <cairo.h>

#include <algorithm>

namespace {

// The continuous corner as three cubic Béziers, in units of the radius: coordinates are (along
// the incoming edge back from the corner, along the outgoing edge from the corner).
constexpr double kContinuousExtent = 1.52866483;
constexpr double kContinuous[9][2] = {
    {1.08849323, 0},          {0.86840689, 0},          {0.66993427, 0.06549600},
    {0.37306993, 0.18480576}, {0.18480576, 0.37306993}, {0.06549600, 0.66993427},
    {0, 0.86840689},          {0, 1.08849323},          {0, kContinuousExtent},
};
// A quarter circle as one cubic.
constexpr double kKappa = 0.5522847498;
constexpr double kCircular[3][2] = {{1 - kKappa, 0}, {0, 1 - kKappa}, {0, 1}};

struct Corner {
    CGPoint point;
    CGPoint in;  // direction of travel along the edge into the corner
    CGPoint out; // direction of travel along the edge out of it
};

CGPoint at(const Corner& c, CGFloat r, double back, double forward) {
    return {c.point.x - back * r * c.in.x + forward * r * c.out.x,
            c.point.y - back * r * c.in.y + forward * r * c.out.y};
}

} // namespace

void appendRoundedRectPath(cairo_t* cr, CGRect rect, CGFloat radius, bool continuous) {
    const CGFloat x0 = rect.origin.x, y0 = rect.origin.y;
    const CGFloat x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    const CGFloat half = std::min(rect.size.width, rect.size.height) / 2;
    CGFloat r = std::clamp(radius, CGFloat(0), std::max(half, CGFloat(0)));
    if (r <= 0) {
        cairo_rectangle(cr, x0, y0, rect.size.width, rect.size.height);
        return;
    }
    const bool smooth = continuous && r * kContinuousExtent <= half;
    const double extent = smooth ? kContinuousExtent : 1;
    const Corner corners[4] = {
        {{x1, y0}, {1, 0}, {0, 1}},
        {{x1, y1}, {0, 1}, {-1, 0}},
        {{x0, y1}, {-1, 0}, {0, -1}},
        {{x0, y0}, {0, -1}, {1, 0}},
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0 + extent * r, y0);
    for (const Corner& corner : corners) {
        CGPoint start = at(corner, r, extent, 0);
        cairo_line_to(cr, start.x, start.y);
        if (smooth) {
            for (int i = 0; i < 9; i += 3) {
                CGPoint c1 = at(corner, r, kContinuous[i][0], kContinuous[i][1]);
                CGPoint c2 = at(corner, r, kContinuous[i + 1][0], kContinuous[i + 1][1]);
                CGPoint end = at(corner, r, kContinuous[i + 2][0], kContinuous[i + 2][1]);
                cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
            }
        } else {
            CGPoint c1 = at(corner, r, kCircular[0][0], kCircular[0][1]);
            CGPoint c2 = at(corner, r, kCircular[1][0], kCircular[1][1]);
            CGPoint end = at(corner, r, kCircular[2][0], kCircular[2][1]);
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        }
    }
    cairo_close_path(cr);
}
