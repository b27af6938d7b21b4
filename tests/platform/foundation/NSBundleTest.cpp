#include "platform/foundation/NSBundle.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(NSBundleTest, FindsResourcesUnderTheResourceFolderOnly) {
    TemporaryDirectory folder;
    ScopedEnvironment environment;
    environment.set("VORED_RESOURCE_DIR", folder.path());
    std::filesystem::create_directories(folder / "Interface");
    std::ofstream(folder / "Interface" / "QuizViewController.xml") << "<x/>";
    std::ofstream(folder / "secret.txt") << "x";

    NSBundle& bundle = NSBundle::mainBundle();
    EXPECT_EQ(bundle.resourcePath(), folder.path());
    EXPECT_EQ(bundle.pathForResource("QuizViewController", "xml", "Interface"),
              folder / "Interface" / "QuizViewController.xml");
    EXPECT_FALSE(bundle.pathForResource("Missing", "xml", "Interface"));
    EXPECT_FALSE(bundle.pathForResource("Interface", "")); // a folder is not a resource
    EXPECT_FALSE(bundle.pathForResource("../secret", "txt", "Interface"));
}

} // namespace
