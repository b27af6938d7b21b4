#pragma once

#include "platform/uikit/UIColor.h"

// The four named colours of the interface. Each is looked up in the asset catalogue on its
// first read and kept for the rest of the process; a missing asset stops the program.
const UIColor& appBlueColor();
const UIColor& appGreenColor();
const UIColor& appRedColor();
const UIColor& appOrangeColor();
