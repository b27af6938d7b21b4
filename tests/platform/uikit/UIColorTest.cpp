#include "platform/uikit/UIColor.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

UITraitCollection traits(UIUserInterfaceStyle style) {
    UITraitCollection collection;
    collection.userInterfaceStyle = style;
    return collection;
}

struct SystemColorCase {
    const char* name;
    UIColor color;
    UIColorComponents light;
    UIColorComponents dark;
};

UIColorComponents rgb(int r, int g, int b, double a = 1) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

void expectNear(const UIColorComponents& actual, const UIColorComponents& expected,
                const char* what) {
    EXPECT_NEAR(actual.red, expected.red, 1e-9) << what;
    EXPECT_NEAR(actual.green, expected.green, 1e-9) << what;
    EXPECT_NEAR(actual.blue, expected.blue, 1e-9) << what;
    EXPECT_NEAR(actual.alpha, expected.alpha, 1e-9) << what;
}

} // namespace

TEST(UIColorTest, SystemColorsResolveToTheirLightAndDarkValues) {
    const SystemColorCase cases[] = {
        {"label", UIColor::labelColor(), rgb(0, 0, 0), rgb(255, 255, 255)},
        {"secondaryLabel", UIColor::secondaryLabelColor(), rgb(60, 60, 67, 0.6),
         rgb(235, 235, 245, 0.6)},
        {"systemBackground", UIColor::systemBackgroundColor(), rgb(255, 255, 255), rgb(0, 0, 0)},
        {"secondarySystemBackground", UIColor::secondarySystemBackgroundColor(), rgb(242, 242, 247),
         rgb(28, 28, 30)},
        {"systemGray3", UIColor::systemGray3Color(), rgb(199, 199, 204), rgb(72, 72, 74)},
        {"separator", UIColor::separatorColor(), rgb(60, 60, 67, 0.29), rgb(84, 84, 88, 0.6)},
        {"systemBlue", UIColor::systemBlueColor(), rgb(0, 122, 255), rgb(10, 132, 255)},
        {"white", UIColor::whiteColor(), rgb(255, 255, 255), rgb(255, 255, 255)},
        {"clear", UIColor::clearColor(), rgb(0, 0, 0, 0), rgb(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        expectNear(c.color.resolvedColor(traits(UIUserInterfaceStyle::light)).light(), c.light,
                   c.name);
        expectNear(c.color.resolvedColor(traits(UIUserInterfaceStyle::dark)).light(), c.dark,
                   c.name);
        // An unspecified appearance is the light one.
        expectNear(c.color.components(UIUserInterfaceStyle::unspecified), c.light, c.name);
    }
}

TEST(UIColorTest, ResolvedColorIsFixedAndAlphaChangeKeepsBothAppearances) {
    UIColor resolved = UIColor::labelColor().resolvedColor(traits(UIUserInterfaceStyle::dark));
    EXPECT_FALSE(resolved.isDynamic());
    EXPECT_EQ(resolved.components(UIUserInterfaceStyle::light).red, 1);

    UIColor faded = UIColor::systemBackgroundColor().colorWithAlphaComponent(0.4);
    EXPECT_EQ(faded.light(), rgb(255, 255, 255, 0.4));
    EXPECT_EQ(faded.dark(), rgb(0, 0, 0, 0.4));
}

TEST(UIColorTest, InterpolationBlendsEachAppearance) {
    UIColor from = UIColor::dynamicColor(rgb(0, 0, 0), rgb(255, 255, 255));
    UIColor to = UIColor::dynamicColor(rgb(255, 255, 255, 0), rgb(0, 0, 0, 0));
    UIColor half = UIColor::interpolate(from, to, 0.5);
    expectNear(half.light(), {0.5, 0.5, 0.5, 0.5}, "light");
    expectNear(half.dark(), {0.5, 0.5, 0.5, 0.5}, "dark");
    EXPECT_EQ(UIColor::interpolate(from, to, 0), from);
    EXPECT_EQ(UIColor::interpolate(from, to, 1), to);
}

TEST(UIColorTest, TheFourAppColorsAreOpaqueAndDarkEnoughForWhiteText) {
    for (const char* name : {"AppBlue", "AppGreen", "AppRed", "AppOrange"}) {
        auto color = UIColor::colorNamed(name);
        ASSERT_TRUE(color) << name;
        for (auto style : {UIUserInterfaceStyle::light, UIUserInterfaceStyle::dark}) {
            const UIColorComponents& c = color->components(style);
            EXPECT_EQ(c.alpha, 1) << name;
            auto linear = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            double luminance =
                0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
            EXPECT_GE(1.05 / (luminance + 0.05), 4.5) << name << " against white text";
        }
    }
}

TEST(UIColorTest, NamedColorsComeFromTheCatalogueFiles) {
    TemporaryDirectory resources;
    std::filesystem::create_directories(resources / "Assets/Colors");
    auto write = [&](const char* name, const char* body) {
        std::ofstream(resources / "Assets/Colors" / (std::string(name) + ".xml")) << body;
    };
    write("Both", R"(<color light="#FF000080" dark="#00ff00"/>)");
    write("LightOnly", R"(<color light="#0000FF"/>)");
    write("BadHex", R"(<color light="#12345G" dark="#000000"/>)");
    write("NoLight", R"(<color dark="#000000"/>)");
    write("NotXml", "light=#000000");
    ScopedEnvironment environment;
    environment.set("VORED_RESOURCE_DIR", resources.path().string());

    auto both = UIColor::colorNamed("Both");
    ASSERT_TRUE(both);
    expectNear(both->light(), {1, 0, 0, 128 / 255.0}, "light");
    expectNear(both->dark(), {0, 1, 0, 1}, "dark");
    auto lightOnly = UIColor::colorNamed("LightOnly");
    ASSERT_TRUE(lightOnly);
    EXPECT_FALSE(lightOnly->isDynamic());

    for (const char* name : {"BadHex", "NoLight", "NotXml", "Missing", "", "../Colors/Both",
                             "Colors/Both", ".hidden"}) {
        EXPECT_FALSE(UIColor::colorNamed(name)) << name;
    }
}
