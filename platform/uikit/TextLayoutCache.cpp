#include "platform/uikit/TextLayoutCache.h"

#include <pango/pangocairo.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

template <typename T> void appendRaw(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendFont(std::string& key, const UIFont& font) {
    appendRaw(key, font.pointSize());
    appendRaw(key, font.pangoWeight());
}

guint16 channel(double value) {
    return guint16(value * 65535 + 0.5);
}

void insertAttribute(PangoAttrList* list, PangoAttribute* attribute, guint start, guint end) {
    attribute->start_index = start;
    attribute->end_index = end;
    pango_attr_list_insert(list, attribute);
}

// Sets the text and gives the byte offset of every UTF-16 index; a boundary inside a surrogate
// pair falls before the whole character.
std::vector<guint> setText(PangoLayout* layout, const std::u16string& utf16) {
    std::vector<guint> offsets(utf16.size() + 1);
    std::string utf8;
    utf8.reserve(utf16.size() * 2);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        offsets[i] = guint(utf8.size());
        bool pair = utf16[i] >= 0xD800 && utf16[i] <= 0xDBFF && i + 1 < utf16.size() &&
                    utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF;
        std::size_t count = pair ? 2 : 1;
        utf8 += NSAttributedString::utf8FromUTF16(std::u16string_view(utf16).substr(i, count));
        if (pair) {
            offsets[i + 1] = offsets[i];
            ++i;
        }
    }
    offsets[utf16.size()] = guint(utf8.size());
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    return offsets;
}

// The fonts and colours of the runs.
void setAttributes(PangoLayout* layout, const NSAttributedString& text,
                   const std::vector<guint>& offsets, UIUserInterfaceStyle appearance) {
    PangoAttrList* list = pango_attr_list_new();
    for (const auto& run : text.runs()) {
        guint start = offsets[run.range.location];
        guint end = offsets[NSMaxRange(run.range)];
        if (start == end) {
            continue;
        }
        for (const auto& [name, value] : run.attributes) {
            if (const auto* font = std::get_if<UIFont>(&value)) {
                PangoFontDescription* description = font->newPangoDescription();
                insertAttribute(list, pango_attr_font_desc_new(description), start, end);
                pango_font_description_free(description);
            } else if (const auto* color = std::get_if<UIColor>(&value)) {
                const UIColorComponents& c = color->components(appearance);
                insertAttribute(
                    list,
                    pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue)),
                    start, end);
                insertAttribute(list, pango_attr_foreground_alpha_new(channel(c.alpha)), start,
                                end);
            }
        }
    }
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
}

// Wrapping within the width, and the ellipsis where the lines run out.
void setWrapping(PangoLayout* layout, const TextLayoutRequest& request) {
    const bool limited = request.width > 0;
    if (limited) {
        pango_layout_set_width(layout, int(request.width * PANGO_SCALE));
    }
    pango_layout_set_wrap(layout, request.lineBreakMode == NSLineBreakMode::byCharWrapping
                                      ? PANGO_WRAP_CHAR
                                      : PANGO_WRAP_WORD_CHAR);
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    if (limited && request.numberOfLines != 0) {
        switch (request.lineBreakMode) {
        case NSLineBreakMode::byTruncatingHead:
            ellipsize = PANGO_ELLIPSIZE_START;
            break;
        case NSLineBreakMode::byTruncatingMiddle:
            ellipsize = PANGO_ELLIPSIZE_MIDDLE;
            break;
        case NSLineBreakMode::byTruncatingTail:
            ellipsize = PANGO_ELLIPSIZE_END;
            break;
        default:
            break;
        }
    }
    pango_layout_set_ellipsize(layout, ellipsize);
    if (ellipsize != PANGO_ELLIPSIZE_NONE) {
        pango_layout_set_height(layout, -request.numberOfLines);
    }
}

void setAlignment(PangoLayout* layout, NSTextAlignment alignment) {
    switch (alignment) {
    case NSTextAlignment::center:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
    case NSTextAlignment::right:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
    case NSTextAlignment::justified:
        pango_layout_set_justify(layout, TRUE);
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        break;
    case NSTextAlignment::left:
    case NSTextAlignment::natural:
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        break;
    }
}

} // namespace

TextLayoutCache& TextLayoutCache::shared() {
    static TextLayoutCache cache;
    return cache;
}

PangoContext* TextLayoutCache::pangoContext(CGFloat scale) {
    static PangoFontMap* fontMap = pango_cairo_font_map_new();
    static std::map<CGFloat, PangoContext*> contexts;
    auto it = contexts.find(scale);
    if (it != contexts.end()) {
        return it->second;
    }

    PangoContext* context = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    PangoMatrix matrix = PANGO_MATRIX_INIT;
    pango_matrix_scale(&matrix, scale, scale);
    pango_context_set_matrix(context, &matrix);
    contexts.emplace(scale, context);
    return context;
}

std::shared_ptr<const TextLayout> TextLayoutCache::layout(const TextLayoutRequest& request) {
    std::string key = keyFor(request);
    if (auto it = index_.find(key); it != index_.end()) {
        ++hits_;
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->second;
    }
    ++misses_;
    auto layout = makeLayout(request);
    entries_.emplace_front(std::move(key), layout);
    index_.emplace(entries_.front().first, entries_.begin());
    trim();
    return layout;
}

void TextLayoutCache::setCapacity(std::size_t capacity) {
    capacity_ = capacity;
    trim();
}

void TextLayoutCache::clear() {
    index_.clear();
    entries_.clear();
}

void TextLayoutCache::trim() {
    while (entries_.size() > capacity_ && !entries_.empty()) {
        index_.erase(entries_.back().first);
        entries_.pop_back();
    }
}

std::string TextLayoutCache::keyFor(const TextLayoutRequest& request) {
    std::string key;
    const NSAttributedString* text = request.text.get();
    std::size_t textBytes = text ? text->length() * sizeof(char16_t) : 0;
    key.reserve(64 + textBytes);
    appendFont(key, request.font);
    appendRaw(key, request.width > 0 ? request.width : CGFloat(0));
    appendRaw(key, request.numberOfLines);
    appendRaw(key, request.lineBreakMode);
    appendRaw(key, request.alignment);
    appendRaw(key, request.scale);
    if (!text) {
        return key;
    }
    bool hasColor = false;
    for (const auto& run : text->runs()) {
        appendRaw(key, run.range);
        for (const auto& [name, value] : run.attributes) {
            key += name;
            key += '\0';
            if (const auto* font = std::get_if<UIFont>(&value)) {
                appendFont(key, *font);
            } else if (const auto* color = std::get_if<UIColor>(&value)) {
                appendRaw(key, color->components(request.appearance));
                hasColor = true;
            }
        }
    }
    // Only colour runs depend on the appearance; plain text is shared by light and dark.
    appendRaw(key, hasColor ? request.appearance : UIUserInterfaceStyle::unspecified);
    key += '|';
    key.append(reinterpret_cast<const char*>(text->utf16().data()), textBytes);
    return key;
}

std::shared_ptr<const TextLayout> TextLayoutCache::makeLayout(const TextLayoutRequest& request) {
    PangoLayout* layout = pango_layout_new(pangoContext(request.scale));

    PangoFontDescription* base = request.font.newPangoDescription();
    pango_layout_set_font_description(layout, base);
    pango_font_description_free(base);

    if (request.text && request.text->length() > 0) {
        std::vector<guint> offsets = setText(layout, request.text->utf16());
        setAttributes(layout, *request.text, offsets, request.appearance);
    }
    setWrapping(layout, request);
    setAlignment(layout, request.alignment);
    return std::make_shared<TextLayout>(layout, request);
}
