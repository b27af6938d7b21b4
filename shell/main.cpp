// The program's entry: the platform's application loop with AppDelegate as the delegate.

#include "BuildConfig.h"
#include "platform/backend/SDLApplicationDriver.h"
#include "platform/foundation/Diagnostics.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/UIApplicationMain.h"
#include "shell/AppDelegate.h"

#include <filesystem>
#include <system_error>

namespace {

// The desktop icon: beside the sources in a build tree, in the icon theme once installed.
std::filesystem::path iconPath() {
    std::error_code error;
    auto beside = NSBundle::mainBundle().resourcePath() / "desktop" / "vored.svg";
    if (std::filesystem::exists(beside, error)) {
        return beside;
    }
    return std::filesystem::path(vored::config::installResourceDir).parent_path() / "icons" /
           "hicolor" / "scalable" / "apps" / "vored.svg";
}

} // namespace

int main(int argc, char** argv) {
    ApplicationIdentity::set(vored::applicationIdentity());
    setDiagnosticName(ApplicationIdentity::current().name);
    AppDelegate::registerClass();
    SDLWindowBackend::Options options; // titled and classed after the identity
    options.iconPath = iconPath();
    registerSDLApplicationDriver(options);
    return UIApplicationMain(argc, argv, nullptr, AppDelegate::className);
}
