#include "platform/backend/TestDriver.h"

#include "platform/backend/HeadlessApplicationDriver.h"
#include "platform/foundation/ApplicationIdentity.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/VirtualClock.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UIApplicationMain.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIPress.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TouchDispatcher::TouchID fingerID = 1;
constexpr double frameInterval = 1.0 / 60;

std::shared_ptr<VirtualClock> installVirtualClock() {
    auto clock = std::make_shared<VirtualClock>();
    NSRunLoop::main().reset();
    Clock::setShared(clock);
    return clock;
}

CGPoint middle(CGRect rect) {
    return {CGRectGetMidX(rect), CGRectGetMidY(rect)};
}

} // namespace

// The clock is installed before the backend exists, so that nothing of the window ever sees
// the system clock.
TestDriver::TestDriver(const WindowConfiguration& configuration)
    : clock_(installVirtualClock())
    , backend_(configuration)
    , previousDriver_(UIApplication::runLoopDriver())
    , applicationDriver_(registerHeadlessApplicationDriver(backend_)) {
}

TestDriver::~TestDriver() {
    WindowHost& host = backend_.host();
    if (fingerDown_) {
        host.touches().cancelAllTouches(clock_->uptime());
    }
    host.setRootView(nullptr);
    auto application = UIApplication::sharedApplication();
    if (launchedApplication_) {
        application->setDelegate(nullptr);
    }
    if (application->keyWindow() == host.window()) {
        application->setKeyWindow(nullptr);
    }
    host.setWindow(nullptr);
    UIApplication::setRunLoopDriver(previousDriver_);
    NSRunLoop::main().reset();
    Clock::setShared(nullptr);
}

void TestDriver::start(std::shared_ptr<UIView> view) {
    backend_.host().setRootView(std::move(view));
    runDueWork();
}

void TestDriver::resize(std::optional<CGSize> size, std::optional<CGFloat> scale) {
    if (size) {
        backend_.host().setSize(*size);
    }
    if (scale) {
        backend_.host().setScale(*scale);
    }
}

void TestDriver::start(std::shared_ptr<UIViewController> root, std::optional<CGSize> size,
                       std::optional<CGFloat> scale) {
    resize(size, scale);
    auto window = std::make_shared<UIWindow>(); // the screen's bounds, which are the host's
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible(); // shown through the headless application driver
    runDueWork();
}

int TestDriver::startApplication(const std::string& delegateClassName, std::optional<CGSize> size,
                                 std::optional<CGFloat> scale) {
    resize(size, scale);
    std::string program = ApplicationIdentity::current().name;
    char* argv[] = {program.data(), nullptr};
    launchedApplication_ = true;
    int status = UIApplicationMain(1, argv, nullptr, delegateClassName.c_str());
    runDueWork();
    return status;
}

void TestDriver::runDueWork() {
    NSRunLoop::main().runUntilIdle();
}

// MARK: Finding

std::optional<std::string> TestDriver::textOf(const UIView& view) {
    if (auto* label = dynamic_cast<const UILabel*>(&view)) {
        return label->text();
    }
    return std::nullopt;
}

CGRect TestDriver::frameInWindow(const UIView& view) {
    return view.convertRect(view.bounds(), nullptr);
}

CGRect TestDriver::visibleFrame(const UIView& view) const {
    const UIView& window = *backend_.host().window();
    if (!view.isDescendantOfView(&window)) {
        return CGRectZero;
    }
    CGRect visible = frameInWindow(view);
    for (const UIView* v = &view; v; v = v->superviewPointer()) {
        if (v->isHidden() || v->alpha() < 0.01) {
            return CGRectZero;
        }
        if (v != &view && v->clipsToBounds()) {
            visible = CGRectIntersection(visible, frameInWindow(*v));
        }
    }
    visible = CGRectIntersection(visible, window.bounds());
    return CGRectIsEmpty(visible) ? CGRectZero : visible;
}

bool TestDriver::isVisible(const UIView& view) const {
    return !CGRectIsEmpty(visibleFrame(view));
}

std::shared_ptr<UIView> TestDriver::viewWithIdentifier(std::string_view identifier) const {
    std::shared_ptr<UIView> found;
    backend_.host().window()->forEachInTree([&](UIView& view) {
        if (view.accessibilityIdentifier() == identifier && isVisible(view)) {
            found = view.sharedFromThis(); // later in the walk is further in front
        }
    });
    return found;
}

std::shared_ptr<UIView> TestDriver::viewWithText(std::string_view text) const {
    std::shared_ptr<UIView> found;
    backend_.host().window()->forEachInTree([&](UIView& view) {
        auto shown = textOf(view);
        if (shown && *shown == text && isVisible(view)) {
            found = view.sharedFromThis();
        }
    });
    return found;
}

std::vector<std::string> TestDriver::visibleTexts() const {
    std::vector<std::string> texts;
    backend_.host().window()->forEachInTree([&](UIView& view) {
        auto shown = textOf(view);
        if (shown && !shown->empty() && isVisible(view)) {
            texts.push_back(*shown);
        }
    });
    return texts;
}

// MARK: Acting

bool TestDriver::tap(const std::shared_ptr<UIView>& view) {
    if (!view) {
        return false;
    }
    CGRect visible = visibleFrame(*view);
    if (CGRectIsEmpty(visible)) {
        return false;
    }
    tap(middle(visible));
    return true;
}

void TestDriver::tap(CGPoint point, double hold) {
    touchDown(point);
    advance(hold);
    touchUp(point);
}

bool TestDriver::tapText(std::string_view text) {
    return tap(viewWithText(text));
}

void TestDriver::touchDown(CGPoint point) {
    if (fingerDown_) {
        touchUp(fingerLocation_);
    }
    fingerDown_ = true;
    fingerLocation_ = point;
    backend_.host().touches().touchBegan(fingerID, point, clock_->uptime());
    touchedView_ = backend_.host().touches().viewForTouch(fingerID);
    runDueWork();
}

void TestDriver::touchMove(CGPoint point) {
    if (!fingerDown_) {
        return;
    }
    fingerLocation_ = point;
    backend_.host().touches().touchMoved(fingerID, point, clock_->uptime());
    runDueWork();
}

void TestDriver::touchUp(CGPoint point) {
    if (!fingerDown_) {
        return;
    }
    touchMove(point);
    fingerDown_ = false;
    backend_.host().touches().touchEnded(fingerID, point, clock_->uptime());
    runDueWork();
}

void TestDriver::touchUp() {
    touchUp(fingerLocation_);
}

void TestDriver::touchCancel() {
    if (!fingerDown_) {
        return;
    }
    fingerDown_ = false;
    backend_.host().touches().touchCancelled(fingerID, clock_->uptime());
    runDueWork();
}

void TestDriver::drag(CGPoint from, CGPoint to, double duration) {
    touchDown(from);
    int steps = std::max(1, int(std::ceil(duration / frameInterval - 1e-9)));
    for (int step = 1; step <= steps; ++step) {
        advance(duration / steps);
        double t = double(step) / steps;
        touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touchUp(to);
}

bool TestDriver::scroll(CGPoint delta, std::optional<CGPoint> at) {
    CGSize size = backend_.host().size();
    bool scrolled =
        backend_.host().scrollWheel(at.value_or(CGPoint{size.width / 2, size.height / 2}), delta);
    runDueWork();
    return scrolled;
}

bool TestDriver::pressKey(std::string_view key) {
    bool taken = backend_.host().keyPressed(UIPress{std::string(key)});
    runDueWork();
    return taken;
}

// MARK: Time

void TestDriver::advance(double seconds) {
    NSRunLoop::main().runFor(seconds);
}

bool TestDriver::settle(double limit) {
    NSRunLoop& loop = NSRunLoop::main();
    const double end = clock_->uptime() + limit;
    for (;;) {
        loop.runUntilIdle();
        auto next = loop.nextDueTime();
        if (!next && !backend_.host().isAnimating()) {
            return true;
        }
        double target = next.value_or(clock_->uptime() + frameInterval);
        if (target > end) {
            return false;
        }
        loop.runUntil(target);
    }
}

Result<> TestDriver::render(const std::filesystem::path& path) {
    return backend_.writePNG(path);
}
