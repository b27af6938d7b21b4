#pragma once

#include "platform/uikit/UIView.h"

#include <memory>

// The press feedback of tappable cells: fade or shrink while highlighted, back when released.
// Each starts one block animation from the current state; the block holds the view weakly.
void animateHighlightAlpha(const std::shared_ptr<UIView>& view, bool highlighted, CGFloat alpha);
void animateHighlightScale(const std::shared_ptr<UIView>& view, bool highlighted, CGFloat scale);
