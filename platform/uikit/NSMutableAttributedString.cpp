#include "platform/uikit/NSMutableAttributedString.h"

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& string) {
    replace({length(), 0}, string);
}

void NSMutableAttributedString::insertAttributedString(const NSAttributedString& string,
                                                       NSUInteger index) {
    checkRange({index, 0}, "insertAttributedString");
    replace({index, 0}, string);
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, std::string_view string) {
    checkRange(range, "replaceCharactersInRange");
    NSAttributes attributes;
    if (range.length > 0) {
        attributes = attributesAtIndex(range.location);
    } else if (range.location > 0) {
        attributes = attributesAtIndex(range.location - 1);
    } else if (length() > 0) {
        attributes = attributesAtIndex(0);
    }
    replace(range, NSAttributedString(string, std::move(attributes)));
}

void NSMutableAttributedString::deleteCharactersInRange(NSRange range) {
    checkRange(range, "deleteCharactersInRange");
    replace(range, NSAttributedString());
}

void NSMutableAttributedString::setAttributes(const NSAttributes& attributes, NSRange range) {
    editAttributes(range, [&](NSAttributes& current) { current = attributes; });
}

void NSMutableAttributedString::addAttribute(const NSAttributedStringKey& name,
                                             const NSAttributeValue& value, NSRange range) {
    editAttributes(range, [&](NSAttributes& current) { current.insert_or_assign(name, value); });
}

void NSMutableAttributedString::addAttributes(const NSAttributes& attributes, NSRange range) {
    editAttributes(range, [&](NSAttributes& current) {
        for (const auto& [name, value] : attributes) {
            current.insert_or_assign(name, value);
        }
    });
}

void NSMutableAttributedString::removeAttribute(const NSAttributedStringKey& name, NSRange range) {
    editAttributes(range, [&](NSAttributes& current) { current.erase(name); });
}

void NSMutableAttributedString::editAttributes(NSRange range,
                                               const std::function<void(NSAttributes&)>& edit) {
    checkRange(range, "attribute change");
    if (range.length == 0) {
        return;
    }
    std::size_t first = splitRunAt(range.location);
    std::size_t last = splitRunAt(NSMaxRange(range));
    for (std::size_t i = first; i < last; ++i) {
        edit(runs_[i].attributes);
    }
    coalesceRuns();
}

void NSMutableAttributedString::replace(NSRange range, const NSAttributedString& replacement) {
    checkRange(range, "replaceCharactersInRange");
    std::size_t first = splitRunAt(range.location);
    std::size_t last = splitRunAt(NSMaxRange(range));
    runs_.erase(runs_.begin() + std::ptrdiff_t(first), runs_.begin() + std::ptrdiff_t(last));
    const NSUInteger inserted = replacement.length();
    for (std::size_t i = first; i < runs_.size(); ++i) {
        runs_[i].range.location = runs_[i].range.location - range.length + inserted;
    }
    std::vector<Run> added = replacement.runs();
    for (Run& run : added) {
        run.range.location += range.location;
    }
    runs_.insert(runs_.begin() + std::ptrdiff_t(first), added.begin(), added.end());
    text_.replace(range.location, range.length, replacement.utf16());
    coalesceRuns();
}
