#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"

#include <optional>
#include <string_view>
#include <vector>

// Value syntax of interface files (see resources/Interface/README.md).
namespace nib {

std::optional<double> parseNumber(std::string_view text);
std::optional<bool> parseBool(std::string_view text);
// Whitespace-separated numbers, exactly `count` of them.
std::optional<std::vector<double>> parseNumbers(std::string_view text, std::size_t count);
// "#rrggbb", "#rrggbbaa", a system colour ("label", "systemBlue", "clear", ...) or
// "named:<asset name>". A named colour the catalogue lacks is an error.
std::optional<UIColor> parseColor(std::string_view text);
// "<size>" or "<size> <weight>" (regular, medium, semibold, bold) for the system font, or a text
// style name ("largeTitle", "body", ...).
std::optional<UIFont> parseFont(std::string_view text);

} // namespace nib
