#pragma once

#include "platform/uikit/TextLayout.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _PangoContext PangoContext;

// Laid-out text by text, attributes, font, width, line limit, line-break mode, alignment,
// appearance and scale, so that measuring a label during layout and drawing it afterwards make
// one layout between them. Least recently used entries go first. Main thread only.
class TextLayoutCache {
public:
    static TextLayoutCache& shared();
    explicit TextLayoutCache(std::size_t capacity = 512)
        : capacity_(capacity) {}

    std::shared_ptr<const TextLayout> layout(const TextLayoutRequest& request);

    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }
    void setCapacity(std::size_t capacity);
    void clear();
    std::size_t hits() const { return hits_; }
    std::size_t misses() const { return misses_; }

    // The Pango context that text at a screen scale is laid out with (grey antialiasing, no
    // hinting, so that sizes do not depend on the scale or the machine's settings).
    static PangoContext* pangoContext(CGFloat scale);

private:
    using Entry = std::pair<std::string, std::shared_ptr<const TextLayout>>;

    static std::string keyFor(const TextLayoutRequest& request);
    static std::shared_ptr<const TextLayout> makeLayout(const TextLayoutRequest& request);
    void trim();

    std::size_t capacity_;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
    std::size_t hits_ = 0;
    std::size_t misses_ = 0;
};
