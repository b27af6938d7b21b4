#pragma once

#include <compare>
#include <cstddef>
#include <functional>

using NSInteger = long;

// A row (tables) or item (collection views) within a section. A plain value.
class NSIndexPath {
public:
    constexpr NSIndexPath() = default;

    static constexpr NSIndexPath indexPathForRow(NSInteger row, NSInteger section) {
        return NSIndexPath(section, row);
    }
    static constexpr NSIndexPath indexPathForItem(NSInteger item, NSInteger section) {
        return NSIndexPath(section, item);
    }

    constexpr NSInteger section() const { return section_; }
    constexpr NSInteger row() const { return index_; }
    constexpr NSInteger item() const { return index_; }

    // Sections first, then rows: the order of the rows on screen.
    constexpr auto operator<=>(const NSIndexPath&) const = default;

private:
    constexpr NSIndexPath(NSInteger section, NSInteger index)
        : section_(section)
        , index_(index) {}

    NSInteger section_ = 0;
    NSInteger index_ = 0;
};

template <> struct std::hash<NSIndexPath> {
    std::size_t operator()(const NSIndexPath& path) const noexcept {
        return std::hash<NSInteger>()(path.section()) * 1000003u ^
               std::hash<NSInteger>()(path.row());
    }
};
