#pragma once

#include "platform/foundation/FileIO.h"
#include "platform/uikit/CGGeometry.h"

#include <filesystem>

class UIView;

// Lays out `view` if it needs it, draws it and the tree below it at `scale` and writes the
// picture as a PNG file (atomically). For tests and debugging.
Result<> renderToPNG(UIView& view, CGFloat scale, const std::filesystem::path& path);
