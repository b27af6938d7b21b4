#include "ScreenGolden.h"

#include "support/GoldenImage.h"
#include "support/TemporaryDirectory.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

testing::AssertionResult screenMatchesGolden(TestDriver& driver, const std::string& name) {
    TemporaryDirectory folder;
    fs::path actualPNG = folder / (name + ".png");
    if (Result<> result = driver.render(actualPNG); !result.ok()) {
        return testing::AssertionFailure() << "cannot render " << name << ": " << result.message();
    }
    if (const char* look = std::getenv("VORED_SHELL_RENDER_DIR"); look && *look) {
        std::error_code error;
        fs::create_directories(look, error);
        fs::copy_file(actualPNG, fs::path(look) / (name + ".png"),
                      fs::copy_options::overwrite_existing, error);
    }
    return matchesGolden(actualPNG, fs::path(__FILE__).parent_path() / "golden", name);
}
