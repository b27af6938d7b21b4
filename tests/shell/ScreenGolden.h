#pragma once

#include "platform/backend/TestDriver.h"

#include <gtest/gtest.h>

#include <string>

// Renders the driver's window and compares it with tests/shell/golden/<name>.png, allowing for
// antialiasing differences between machines. On failure the picture and a diff (differing
// pixels in red) go to $VORED_GOLDEN_DIFF_DIR, else ./golden-diffs/. VORED_UPDATE_GOLDEN=1
// rewrites the reference instead. With $VORED_SHELL_RENDER_DIR set, every render is also
// copied there for a look.
testing::AssertionResult screenMatchesGolden(TestDriver& driver, const std::string& name);
