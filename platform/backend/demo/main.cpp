// A small application of the platform layer alone, started as the program starts: through
// UIApplicationMain with a delegate whose window shows a navigation controller over one screen,
// with a label and a square button that turns from blue to green when tapped, and back. The
// end-to-end test clicks it under Xvfb and looks at the pixels. On exit it prints how many
// frames it drew and how often its loop woke up.

#include "platform/backend/SDLApplicationDriver.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UIApplicationMain.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

#include <cstdio>
#include <memory>

namespace {

const UIColor squareBlue = UIColor::colorWithRed(0, 0, 1);
const UIColor squareGreen = UIColor::colorWithRed(0, 0.8, 0);

class SquareViewController final : public UIViewController {
public:
    void viewDidLoad() override {
        setTitle("Квадрат");
        auto& root = view();
        root->setBackgroundColor(UIColor::whiteColor());
        CGSize size = root->bounds().size;

        auto label = std::make_shared<UILabel>(CGRectMake(20, 120, size.width - 40, 40));
        label->setText("Нажмите на квадрат");
        label->setTextAlignment(NSTextAlignment::center);
        label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        root->addSubview(label);

        // A custom button: its colour stays put while pressed, and it acts on touch up inside.
        auto square = UIButton::buttonWithType(UIButtonType::custom);
        square->setFrame(CGRectMake((size.width - 200) / 2, (size.height - 200) / 2, 200, 200));
        square->setAccessibilityIdentifier("square");
        square->setBackgroundColor(squareBlue);
        square->setAutoresizingMask(
            UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
            UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
        std::weak_ptr<UIButton> weakSquare = square;
        square->addTarget(
            std::weak_ptr<void>(),
            [this, weakSquare](UIControl&) {
                on_ = !on_;
                if (auto square = weakSquare.lock()) {
                    square->setBackgroundColor(on_ ? squareGreen : squareBlue);
                }
            },
            UIControlEventTouchUpInside);
        root->addSubview(square);
    }

private:
    bool on_ = false;
};

class DemoAppDelegate final : public UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) override {
        window_ = std::make_shared<UIWindow>(); // the screen's bounds: the SDL window's
        window_->setRootViewController(
            std::make_shared<UINavigationController>(std::make_shared<SquareViewController>()));
        window_->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }

private:
    std::shared_ptr<UIWindow> window_;
};

} // namespace

int main(int argc, char** argv) {
    UIApplication::registerDelegateClass<DemoAppDelegate>("DemoAppDelegate");
    SDLWindowBackend::Options options;
    options.title = "Vored"; // the end-to-end test finds the window by it
    auto driver = registerSDLApplicationDriver(options);
    int status = UIApplicationMain(argc, argv, nullptr, "DemoAppDelegate");
    if (status == 0) {
        std::fprintf(stderr, "vored_demo: %llu frames, %llu wake-ups\n",
                     static_cast<unsigned long long>(driver->framesDrawn()),
                     static_cast<unsigned long long>(driver->wakeUps()));
    }
    return status;
}
