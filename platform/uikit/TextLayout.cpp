#include "platform/uikit/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace {

CGFloat ceilToPixels(CGFloat value, CGFloat scale) {
    if (scale <= 0) {
        scale = 1;
    }
    // A hair of tolerance so that an exact size does not grow by a pixel from rounding noise.
    return std::ceil(value * scale - 1e-6) / scale;
}

} // namespace

TextLayout::TextLayout(PangoLayout* layout, const TextLayoutRequest& request)
    : layout_(layout) {
    totalLineCount_ = pango_layout_get_line_count(layout_);
    lineCount_ = request.numberOfLines > 0 ? std::min(request.numberOfLines, totalLineCount_)
                                           : totalLineCount_;
    CGFloat width = 0;
    CGFloat bottom = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    for (int line = 0; line < lineCount_; ++line) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        width = std::max(width, CGFloat(logical.width) / PANGO_SCALE);
        bottom = CGFloat(logical.y + logical.height) / PANGO_SCALE;
        if (!pango_layout_iter_next_line(iter)) {
            break;
        }
    }
    pango_layout_iter_free(iter);
    shownHeight_ = bottom;
    size_ = {ceilToPixels(width, request.scale), ceilToPixels(bottom, request.scale)};
}

TextLayout::~TextLayout() {
    g_object_unref(layout_);
}

void TextLayout::draw(cairo_t* cr, CGPoint origin, const UIColorComponents& color) const {
    cairo_save(cr);
    if (lineCount_ < totalLineCount_) {
        // Lines past the limit are laid out but not shown.
        cairo_rectangle(cr, origin.x - 1e5, origin.y, 2e5, shownHeight_);
        cairo_clip(cr);
    }
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}
