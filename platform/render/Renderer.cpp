#include "platform/render/Renderer.h"

#include "platform/render/RoundedRectPath.h"

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

// What a frame depends on, per view in drawing order. A view's own content is covered by its
// redraw request (setNeedsDisplay).
struct Renderer::ViewState {
    const UIView* view;
    std::size_t subviewCount;
    bool hidden;
    UIViewPresentation presentation;
    CGFloat cornerRadius;
    bool continuous;
    bool clips;
    CGFloat borderWidth;
    std::optional<UIColor> borderColor;
    UIUserInterfaceStyle appearance;

    bool operator==(const ViewState& o) const {
        const UIViewPresentation& p = presentation;
        const UIViewPresentation& q = o.presentation;
        return view == o.view && subviewCount == o.subviewCount && hidden == o.hidden &&
               p.bounds == q.bounds && p.center == q.center && p.transform == q.transform &&
               p.alpha == q.alpha && p.backgroundColor == q.backgroundColor &&
               cornerRadius == o.cornerRadius && continuous == o.continuous && clips == o.clips &&
               borderWidth == o.borderWidth && borderColor == o.borderColor &&
               appearance == o.appearance;
    }
};

namespace {

void setColor(cairo_t* cr, const UIColor& color, const UIView& view) {
    const UIColorComponents& c = color.components(view.traitCollection().userInterfaceStyle);
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

bool isVisibleColor(const std::optional<UIColor>& color, const UIView& view) {
    return color && color->components(view.traitCollection().userInterfaceStyle).alpha > 0;
}

void applyTransform(cairo_t* cr, const CGAffineTransform& t) {
    if (t == CGAffineTransformIdentity) {
        return;
    }
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr, &matrix);
}

} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
}

bool Renderer::debugOutlinesEnabled() {
    const char* value = std::getenv("VORED_DEBUG_OUTLINES");
    return value && std::strcmp(value, "1") == 0;
}

void Renderer::invalidate() {
    valid_ = false;
}

bool Renderer::captureState(UIView& root, CGFloat scale, bool outlines) {
    scratch_.clear();
    bool redrawRequested = false;
    // Iterative, parents first; the stack holds views still to visit.
    std::vector<UIView*> stack{&root};
    while (!stack.empty()) {
        UIView* view = stack.back();
        stack.pop_back();
        const CALayer& layer = view->layer();
        scratch_.push_back({view, view->subviews().size(), view->isHidden(), view->presentation(),
                            layer.cornerRadius(), layer.hasContinuousCorners(),
                            view->clipsToBounds(), layer.borderWidth(), layer.borderColor(),
                            view->traitCollection().userInterfaceStyle});
        if (view->needsDisplay()) {
            redrawRequested = true;
            view->clearNeedsDisplay();
        }
        if (view->isHidden()) {
            continue;
        }
        const auto& subviews = view->subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    bool same = valid_ && !redrawRequested && scale == scale_ && outlines == outlines_ &&
                scratch_ == states_;
    std::swap(states_, scratch_);
    return same;
}

cairo_surface_t* Renderer::render(UIView& root, CGFloat scale) {
    if (scale <= 0) {
        scale = 1;
    }
    const bool outlines = debugOutlinesEnabled();
    CGRect bounds = root.presentation().bounds;
    int width = std::max(1, int(std::ceil(bounds.size.width * scale - 1e-6)));
    int height = std::max(1, int(std::ceil(bounds.size.height * scale - 1e-6)));

    bool sizeChanged = !surface_ || cairo_image_surface_get_width(surface_) != width ||
                       cairo_image_surface_get_height(surface_) != height;
    reused_ = captureState(root, scale, outlines) && !sizeChanged;
    scale_ = scale;
    outlines_ = outlines;
    if (reused_) {
        return surface_;
    }

    if (sizeChanged) {
        if (surface_) {
            cairo_surface_destroy(surface_);
        }
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, scale, scale);
    drawTree(cr, root);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    valid_ = true;
    return surface_;
}

void Renderer::drawTree(cairo_t* cr, const UIView& root) {
    if (root.isHidden()) {
        return;
    }
    UIViewPresentation p = root.presentation();
    cairo_save(cr);
    cairo_translate(cr, -p.bounds.origin.x, -p.bounds.origin.y);
    drawViewBody(cr, root, p, debugOutlinesEnabled());
    cairo_restore(cr);
}

void Renderer::drawView(cairo_t* cr, const UIView& view, bool outlines) {
    if (view.isHidden()) {
        return;
    }
    UIViewPresentation p = view.presentation();
    if (p.alpha <= 0) {
        return;
    }
    cairo_save(cr);
    // Into the view's bounds coordinates: its transform applies about its centre.
    cairo_translate(cr, p.center.x, p.center.y);
    applyTransform(cr, p.transform);
    cairo_translate(cr, -p.bounds.size.width / 2 - p.bounds.origin.x,
                    -p.bounds.size.height / 2 - p.bounds.origin.y);
    drawViewBody(cr, view, p, outlines);
    cairo_restore(cr);
}

void Renderer::drawViewBody(cairo_t* cr, const UIView& view, const UIViewPresentation& p,
                            bool outlines) {
    const CALayer& layer = view.layer();
    const CGRect rect = p.bounds;
    const bool hasBackground = isVisibleColor(p.backgroundColor, view);
    const bool hasBorder = layer.borderWidth() > 0 &&
                           (!layer.borderColor() || isVisibleColor(layer.borderColor(), view));
    // A plain view draws nothing of its own; anything else may.
    const bool hasOwnContent = typeid(view) != typeid(UIView);
    const bool hasSubviews = !view.subviews().empty();
    const CGFloat alpha = std::min<CGFloat>(p.alpha, 1);

    if (hasBackground || hasBorder || hasOwnContent || hasSubviews) {
        // Only overlapping parts need a group to fade together; a lone background takes the
        // alpha in its colour.
        const bool group = alpha < 1 && (hasBorder || hasOwnContent || hasSubviews);
        if (group) {
            cairo_push_group(cr);
        }

        const CGFloat radius = layer.cornerRadius();
        const bool continuous = layer.hasContinuousCorners();
        if (view.clipsToBounds()) {
            appendRoundedRectPath(cr, rect, radius, continuous);
            cairo_clip(cr);
        }
        if (hasBackground) {
            const UIColorComponents& c =
                p.backgroundColor->components(view.traitCollection().userInterfaceStyle);
            cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * (group ? 1 : alpha));
            appendRoundedRectPath(cr, rect, radius, continuous);
            cairo_fill(cr);
        }
        if (hasOwnContent) {
            cairo_save(cr);
            view.drawContent(cr);
            cairo_restore(cr);
        }
        for (const auto& subview : view.subviews()) {
            drawView(cr, *subview, outlines);
        }
        if (hasBorder) {
            // Inside the bounds and above the subviews, as a layer's border is.
            const CGFloat w =
                std::min(layer.borderWidth(), std::min(rect.size.width, rect.size.height) / 2);
            CGRect inner{{rect.origin.x + w, rect.origin.y + w},
                         {rect.size.width - 2 * w, rect.size.height - 2 * w}};
            appendRoundedRectPath(cr, rect, radius, continuous);
            appendRoundedRectPath(cr, inner, std::max<CGFloat>(radius - w, 0), continuous);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            if (layer.borderColor()) {
                setColor(cr, *layer.borderColor(), view);
            } else {
                cairo_set_source_rgb(cr, 0, 0, 0);
            }
            cairo_fill(cr); // a translucent view with a border is drawn in a group
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
        if (group) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
    }
    if (outlines) {
        cairo_save(cr);
        cairo_reset_clip(cr);
        double lineWidth = 1;
        double unused = 0;
        cairo_device_to_user_distance(cr, &lineWidth, &unused);
        lineWidth = std::fabs(lineWidth);
        cairo_set_line_width(cr, lineWidth > 0 ? lineWidth : 1);
        cairo_set_source_rgba(cr, 1, 0, 0.5, 0.8);
        cairo_rectangle(cr, rect.origin.x + lineWidth / 2, rect.origin.y + lineWidth / 2,
                        rect.size.width - lineWidth, rect.size.height - lineWidth);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}
