/*
 * Checks how NSBundle finds resources. The main bundle takes its resource folder from the
 * VORED_RESOURCE_DIR environment variable, and pathForResource answers only for existing files
 * that stay inside that folder. installedResourcePath joins a program's folder with a relative
 * install folder, normalizes the result, and answers only when that folder exists.
 */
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
    // A file just outside the Interface folder, used to check that a name climbing out with ".."
    // is refused even though the file exists.
    std::ofstream(folder / "secret.txt") << "x";

    NSBundle& bundle = NSBundle::mainBundle();
    EXPECT_EQ(bundle.resourcePath(), folder.path());
    EXPECT_EQ(bundle.pathForResource("QuizViewController", "xml", "Interface"),
              folder / "Interface" / "QuizViewController.xml");
    // A name with no matching file gives an empty result rather than a path.
    EXPECT_FALSE(bundle.pathForResource("Missing", "xml", "Interface"));
    EXPECT_FALSE(bundle.pathForResource("Interface", "")); // a folder is not a resource
    EXPECT_FALSE(bundle.pathForResource("../secret", "txt", "Interface"));
}

TEST(NSBundleTest, AnInstalledProgramFindsTheResourcesOfItsOwnPrefix) {
    TemporaryDirectory prefix;
    std::filesystem::create_directories(prefix / "bin");
    // Only bin exists under the prefix, so the share folder is not found yet.
    EXPECT_FALSE(NSBundle::installedResourcePath(prefix / "bin" / "vored", "../share/vored"))
        << "nothing installed";

    // <prefix>/share/vored with the default install folders.
    auto installed = (prefix / "bin" / "../share/vored").lexically_normal();
    std::filesystem::create_directories(installed);
    // Once the normalized folder exists, the same call returns it.
    EXPECT_EQ(NSBundle::installedResourcePath(prefix / "bin" / "vored", "../share/vored"),
              installed);
    // A program in a build tree has no such folder beside it.
    EXPECT_FALSE(
        NSBundle::installedResourcePath(prefix / "build" / "shell" / "vored", "../share/vored"));
    // An empty program path gives no result.
    EXPECT_FALSE(NSBundle::installedResourcePath({}, "../share/vored"));
}

} // namespace
