#pragma once

#include "platform/backend/HeadlessBackend.h"
#include "platform/foundation/FileIO.h"
#include "platform/uikit/CGGeometry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HeadlessApplicationDriver;
class ApplicationRunLoopDriver;
class UIView;
class UIViewController;
class UIWindow;
class VirtualClock;

// Drives a window's views as a user would, on a virtual clock: finds views by accessibility
// identifier or by the text they show, taps, drags and scrolls through real touch delivery,
// moves time on, and renders what is on screen.
//
// While it lives, the driver's virtual clock is the shared clock, the main run loop starts
// empty, and the driver is the application's window back end (a window made key and visible is
// the one shown); all are restored when it goes, and an application it launched is let go.
// One driver at a time.
class TestDriver {
public:
    // A tap lasts this long between touch down and touch up.
    static constexpr double tapDuration = 0.05;

    explicit TestDriver(const WindowConfiguration& configuration = {});
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // Shows `view` as the window's content, lays it out and runs the work that is due.
    void start(std::shared_ptr<UIView> view);
    // Makes a window with `root` as its root view controller key and visible, as a program
    // does, at the given size and scale (default: the configured ones).
    void start(std::shared_ptr<UIViewController> root, std::optional<CGSize> size = std::nullopt,
               std::optional<CGFloat> scale = std::nullopt);
    // Launches the application as the program's main does, through UIApplicationMain with the
    // delegate class registered under `delegateClassName`, without blocking: the delegate
    // finishes launching and the work due then runs. Returns UIApplicationMain's status.
    int startApplication(const std::string& delegateClassName,
                         std::optional<CGSize> size = std::nullopt,
                         std::optional<CGFloat> scale = std::nullopt);

    std::shared_ptr<UIView> rootView() const { return backend_.host().rootView(); }
    // The window shown: the key window after start(controller) or startApplication().
    const std::shared_ptr<UIWindow>& keyWindow() const { return backend_.host().window(); }
    WindowHost& window() { return backend_.host(); }
    VirtualClock& clock() { return *clock_; }

    // Finding. Only views a user can see count: not hidden, not transparent, not clipped away
    // and inside the window. With several matches, the frontmost wins.
    std::shared_ptr<UIView> viewWithIdentifier(std::string_view identifier) const;
    std::shared_ptr<UIView> viewWithText(std::string_view text) const;
    // The texts shown, in drawing order (back to front).
    std::vector<std::string> visibleTexts() const;
    // The text a view shows itself (a label's text), if it shows any.
    static std::optional<std::string> textOf(const UIView& view);
    bool isVisible(const UIView& view) const;
    // The part of the view a user can see, in window coordinates; empty when none.
    CGRect visibleFrame(const UIView& view) const;
    // The view's bounds in window coordinates.
    static CGRect frameInWindow(const UIView& view);

    // Acting. Points are in window coordinates. Each action ends by running the work it made
    // due now; later work (animations, delays) needs advance() or settle().
    // Taps the middle of the view's visible part; false when the view cannot be seen.
    bool tap(const std::shared_ptr<UIView>& view);
    // Presses at `point` for `hold` seconds and lifts.
    void tap(CGPoint point, double hold = tapDuration);
    // Taps the visible view showing `text`; false when there is none.
    bool tapText(std::string_view text);
    // Presses at `from`, moves in steps of one frame to `to` over `duration`, and lifts.
    void drag(CGPoint from, CGPoint to, double duration);
    // The finger's single steps, for tests of what happens while it is down.
    void touchDown(CGPoint point);
    void touchMove(CGPoint point);
    void touchUp(CGPoint point);
    void touchUp(); // where the finger is
    // The touch is taken away from the finger (the system claims it): cancelled, not ended.
    void touchCancel();
    // The view the last touch down went to (hit testing at its start); null when none.
    std::shared_ptr<UIView> touchedView() const { return touchedView_.lock(); }
    // A turn of the mouse wheel over `at` (default: the window's middle), moving the content
    // offset by `delta`. False when no scroll view under the point took it.
    bool scroll(CGPoint delta, std::optional<CGPoint> at = std::nullopt);
    // Presses and releases a key (a character, or a UIKeyInput name such as UIKeyInputEscape).
    // Returns whether a screen took it.
    bool pressKey(std::string_view key);

    // Time. advance() plays out `seconds`: timers, delayed work and animations run in order.
    void advance(double seconds);
    // Runs until nothing is pending (no timer, no delayed work, no animation), up to `limit`
    // seconds of virtual time; false when work was still pending then.
    bool settle(double limit = 30);

    // Writes a PNG of the window as a user would see it, at the window's scale.
    Result<> render(const std::filesystem::path& path);

private:
    void runDueWork();
    void resize(std::optional<CGSize> size, std::optional<CGFloat> scale);

    std::shared_ptr<VirtualClock> clock_;
    HeadlessBackend backend_;
    std::shared_ptr<ApplicationRunLoopDriver> previousDriver_;
    std::shared_ptr<HeadlessApplicationDriver> applicationDriver_;
    bool launchedApplication_ = false;
    CGPoint fingerLocation_;
    bool fingerDown_ = false;
    std::weak_ptr<UIView> touchedView_;
};
