// The program's entry: the platform's application loop with AppDelegate as the delegate.

#include "platform/backend/SDLApplicationDriver.h"
#include "platform/uikit/UIApplicationMain.h"
#include "shell/AppDelegate.h"

int main(int argc, char** argv) {
    AppDelegate::registerClass();
    SDLWindowBackend::Options options;
    options.title = "Vored";
    registerSDLApplicationDriver(options);
    return UIApplicationMain(argc, argv, nullptr, AppDelegate::className);
}
