#include "platform/foundation/ApplicationIdentity.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "support/ScopedApplicationIdentity.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"
#include "support/XdgSandbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ApplicationIdentityTest, ThePreferencesLiveInAFolderNamedAfterTheProgram) {
    XdgSandbox sandbox;
    ScopedApplicationIdentity identity({"other", "Other", "other", {}});
    EXPECT_EQ(NSUserDefaults::standardFilePath(),
              sandbox.configHome() / "other" / "Preferences.plist");
}

TEST(ApplicationIdentityTest, ResourcesComeFromTheFirstFolderThatExistsElseTheLast) {
    TemporaryDirectory root;
    std::filesystem::create_directories(root / "build");
    std::filesystem::create_directories(root / "installed");
    ScopedEnvironment environment;
    environment.unset("VORED_RESOURCE_DIR");
    struct Case {
        std::vector<std::filesystem::path> folders;
        std::filesystem::path expected;
    };
    const std::vector<Case> cases = {
        {{root / "missing", root / "build", root / "installed"}, root / "build"},
        {{root / "installed", root / "build"}, root / "installed"},
        {{root / "missing", root / "not-installed"}, root / "not-installed"},
        {{}, {}},
    };
    for (const auto& c : cases) {
        ScopedApplicationIdentity identity({"other", "Other", "other", c.folders});
        EXPECT_EQ(NSBundle::mainBundle().resourcePath(), c.expected);
    }
}

} // namespace
