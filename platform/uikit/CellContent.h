#pragma once

#include "platform/uikit/UIView.h"

#include <memory>

// The content view of a cell or header-footer view: it follows its owner's edges through
// constraints, so that fitting the owner's size measures the content.
std::shared_ptr<UIView> makeCellContentView(UIView& owner);
