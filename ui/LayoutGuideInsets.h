#pragma once

#include "platform/uikit/CGGeometry.h"

#include <optional>

class UILayoutGuide;

// How far the guide's layout frame lies inside the frame of the view that owns it; nothing
// when no view owns the guide.
std::optional<UIEdgeInsets> insetsInOwningView(const UILayoutGuide& guide);
