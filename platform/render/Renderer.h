#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIView.h"

#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// Draws a view tree onto one Cairo image surface at the screen's scale. Each view is drawn in
// its own bounds coordinates: its presentation transform about its centre, a rounded clip when
// it clips to its bounds, an alpha group only when it is translucent and has something whose
// overlaps would show, then background (continuous corners where asked), its own content, its
// subviews, and its border on top. Hidden views are skipped with their subtrees.
//
// A renderer remembers what it drew: when no view asked to be redrawn and no geometry, alpha,
// colour, corner, border, appearance or tree change happened since, `render` hands back the
// last frame as it is. Use one renderer per tree: it takes the redraw requests it has served.
//
// VORED_DEBUG_OUTLINES=1 outlines every view's bounds.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The root fills the surface (its bounds times `scale`, in whole pixels); its own position
    // and transform are ignored. The surface belongs to the renderer and stays valid until the
    // next call.
    cairo_surface_t* render(UIView& root, CGFloat scale);
    // Whether the last `render` reused the frame before it.
    bool reusedLastFrame() const { return reused_; }
    // Forget the last frame so that the next render draws everything.
    void invalidate();

    // Draws `root` (in its bounds coordinates, without its position and transform) and the tree
    // below it into `cr` as it is, with no reuse and no change to the views' redraw requests.
    static void drawTree(cairo_t* cr, const UIView& root);

    static bool debugOutlinesEnabled();

private:
    struct ViewState;

    static void drawView(cairo_t* cr, const UIView& view, bool outlines);
    static void drawViewBody(cairo_t* cr, const UIView& view, const UIViewPresentation& p,
                             bool outlines);
    bool captureState(UIView& root, CGFloat scale, bool outlines);

    cairo_surface_t* surface_ = nullptr;
    std::vector<ViewState> states_;
    std::vector<ViewState> scratch_;
    CGFloat scale_ = 0;
    bool outlines_ = false;
    bool reused_ = false;
    bool valid_ = false;
};
