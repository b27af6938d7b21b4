#include "platform/uikit/NSAttributedString.h"

#include "platform/foundation/FatalError.h"

#include <algorithm>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

NSAttributedString::NSAttributedString(std::string_view string, NSAttributes attributes)
    : text_(utf16FromUTF8(string)) {
    if (!text_.empty()) {
        runs_.push_back({{0, text_.size()}, std::move(attributes)});
    }
}

std::string NSAttributedString::string() const {
    return utf8FromUTF16(text_);
}

const NSAttributes& NSAttributedString::attributesAtIndex(NSUInteger index,
                                                          NSRange* effectiveRange) const {
    if (index >= text_.size()) {
        fatalError("NSAttributedString: index " + std::to_string(index) +
                   " beyond the end of a text of length " + std::to_string(text_.size()));
    }
    auto it = std::upper_bound(runs_.begin(), runs_.end(), index,
                               [](NSUInteger i, const Run& run) { return i < run.range.location; });
    const Run& run = *std::prev(it);
    if (effectiveRange) {
        *effectiveRange = run.range;
    }
    return run.attributes;
}

std::optional<NSAttributeValue> NSAttributedString::attribute(const NSAttributedStringKey& name,
                                                              NSUInteger index,
                                                              NSRange* effectiveRange) const {
    const NSAttributes& attributes = attributesAtIndex(index, effectiveRange);
    auto it = attributes.find(name);
    if (it == attributes.end()) {
        return std::nullopt;
    }
    return it->second;
}

NSAttributedString NSAttributedString::attributedSubstringFromRange(NSRange range) const {
    checkRange(range, "attributedSubstringFromRange");
    NSAttributedString result;
    result.text_ = text_.substr(range.location, range.length);
    NSUInteger end = NSMaxRange(range);
    for (const Run& run : runs_) {
        NSUInteger from = std::max(run.range.location, range.location);
        NSUInteger to = std::min(NSMaxRange(run.range), end);
        if (from < to) {
            result.runs_.push_back({{from - range.location, to - from}, run.attributes});
        }
    }
    return result;
}

void NSAttributedString::checkRange(NSRange range, const char* operation) const {
    if (range.location > text_.size() || range.length > text_.size() - range.location) {
        fatalError(std::string("NSAttributedString ") + operation + ": range {" +
                   std::to_string(range.location) + ", " + std::to_string(range.length) +
                   "} out of bounds of a text of length " + std::to_string(text_.size()));
    }
}

std::size_t NSAttributedString::splitRunAt(NSUInteger index) {
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        if (run.range.location == index) {
            return i;
        }
        if (index < NSMaxRange(run.range)) {
            Run tail{{index, NSMaxRange(run.range) - index}, run.attributes};
            run.range.length = index - run.range.location;
            runs_.insert(runs_.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
            return i + 1;
        }
    }
    return runs_.size();
}

void NSAttributedString::coalesceRuns() {
    std::vector<Run> merged;
    merged.reserve(runs_.size());
    for (Run& run : runs_) {
        if (run.range.length == 0) {
            continue;
        }
        if (!merged.empty() && merged.back().attributes == run.attributes) {
            merged.back().range.length += run.range.length;
        } else {
            merged.push_back(std::move(run));
        }
    }
    runs_ = std::move(merged);
}

std::u16string NSAttributedString::utf16FromUTF8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0;
        std::size_t count = 0;
        char32_t minimum = 0;
        if (byte < 0x80) {
            out += char16_t(byte);
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            c = byte & 0x1F, count = 1, minimum = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            c = byte & 0x0F, count = 2, minimum = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            c = byte & 0x07, count = 3, minimum = 0x10000;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        bool valid = i + count < utf8.size(); // the continuation bytes are there
        for (std::size_t k = 1; valid && k <= count; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
            } else {
                c = (c << 6) | (next & 0x3F);
            }
        }
        if (!valid || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += kReplacement;
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += count + 1;
    }
    return out;
}

std::string NSAttributedString::utf8FromUTF16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 2);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUTF8(out, c);
    }
    return out;
}
