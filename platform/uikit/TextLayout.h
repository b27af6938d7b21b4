#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSParagraphStyle.h"
#include "platform/uikit/UITraitCollection.h"

#include <memory>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

// What to lay out. Runs without a font take `font`; text without a colour attribute is drawn
// in the colour given to `draw`.
struct TextLayoutRequest {
    std::shared_ptr<const NSAttributedString> text;
    UIFont font;
    CGFloat width = 0;     // <= 0: one line per paragraph, as wide as it needs
    int numberOfLines = 1; // 0: no limit
    NSLineBreakMode lineBreakMode = NSLineBreakMode::byTruncatingTail;
    NSTextAlignment alignment = NSTextAlignment::natural;
    UIUserInterfaceStyle appearance = UIUserInterfaceStyle::light; // resolves colour runs
    CGFloat scale = 1;
};

// Text laid out once by Pango and then both measured and drawn from the same layout, so that
// what was measured is exactly what is shown. Immutable once made.
class TextLayout {
public:
    TextLayout(PangoLayout* layout, const TextLayoutRequest& request); // takes the reference
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The size of the lines shown, rounded up to whole device pixels.
    CGSize size() const { return size_; }
    // Lines shown, after the line limit.
    int lineCount() const { return lineCount_; }
    // Lines the text would take without a limit.
    int totalLineCount() const { return totalLineCount_; }

    // Draws the shown lines with their top-left corner at `origin` (the layout's width, if it
    // has one, starts there too).
    void draw(cairo_t* cr, CGPoint origin, const UIColorComponents& color) const;

private:
    PangoLayout* layout_;
    CGSize size_;
    CGFloat shownHeight_ = 0;
    int lineCount_ = 0;
    int totalLineCount_ = 0;
};
