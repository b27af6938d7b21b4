#include "ui/AppColors.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace {

TEST(AppColorsTest, EachColourIsItsAssetReadOnce) {
    const std::pair<const UIColor& (*)(), const char*> colours[] = {
        {appBlueColor, "AppBlue"},
        {appGreenColor, "AppGreen"},
        {appRedColor, "AppRed"},
        {appOrangeColor, "AppOrange"},
    };
    for (auto [colour, name] : colours) {
        auto asset = UIColor::colorNamed(name);
        ASSERT_TRUE(asset) << name;
        EXPECT_EQ(colour(), *asset) << name;
        EXPECT_EQ(&colour(), &colour()) << name; // kept, not looked up again
    }
    EXPECT_NE(appGreenColor(), appRedColor());
}

TEST(AppColorsTest, MissingAssetIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryDirectory empty;
    ScopedEnvironment env;
    env.set("VORED_RESOURCE_DIR", empty.path().string());
    EXPECT_DEATH(appOrangeColor(),
                 "Fatal error: The asset catalogue has no colour named AppOrange");
}

} // namespace
