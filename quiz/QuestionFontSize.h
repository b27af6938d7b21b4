#pragma once

#include "platform/uikit/CGGeometry.h"

// The question pages draw their text at the stored font size kept within the sizes the font
// menu offers (13 to 21 points): the preferences file can be edited by hand, and a size of
// thousands of points would make rows tens of thousands of points high. The stored value itself
// is left as it is. Not a number gives the default 17.
inline constexpr CGFloat kSmallestQuestionFontSize = 13;
inline constexpr CGFloat kLargestQuestionFontSize = 21;

CGFloat questionFontSizeFor(double storedSize);
// For the current stored size of the shared settings, read at the moment of use.
CGFloat questionFontSize();
