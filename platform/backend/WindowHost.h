#pragma once

#include "platform/backend/TouchDispatcher.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITraitCollection.h"

#include <cstdint>
#include <functional>
#include <memory>

typedef struct _cairo cairo_t;

class UIView;
class UIWindow;
struct UIPress;

struct WindowConfiguration {
    CGSize size = UIScreenDefaultSize; // points
    CGFloat scale = 1;                 // device pixels per point
    UIUserInterfaceStyle userInterfaceStyle = UIUserInterfaceStyle::light;
    UIEdgeInsets safeAreaInsets{};
};

// What a window is, whatever shows it: the hosted UIWindow, which fills the host and takes its
// size, scale, appearance and safe area, touch and wheel delivery, the layout pass at the end of
// every run-loop turn, and drawing. The SDL window and the headless back end both build on it.
// Until the application makes a window key and visible, the host shows a window of its own.
//
// One host at a time: it takes the views' process-wide display-changed signal while it lives,
// and keeps the main screen's bounds, scale and appearance equal to its own (restoring them
// when it goes), so that windows the application makes have the host's size and traits.
class WindowHost {
public:
    // The horizontal size class is regular from this width on.
    static constexpr CGFloat regularWidth = 700;

    explicit WindowHost(const WindowConfiguration& configuration = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // The window shown: the application's key window once there is one.
    const std::shared_ptr<UIWindow>& window() const { return window_; }
    // Shows `window` in place of the current one (null: the host's own again). It is sized to
    // the host, takes the host's traits and safe area, and receives touches and the wheel.
    void setWindow(std::shared_ptr<UIWindow> window);
    // Plain content for the current window: fills it and follows its size. Replaces the
    // previous one.
    void setRootView(std::shared_ptr<UIView> view);
    std::shared_ptr<UIView> rootView() const { return rootView_; }

    CGSize size() const { return configuration_.size; }
    void setSize(CGSize size);
    CGFloat scale() const { return configuration_.scale; }
    void setScale(CGFloat scale);
    UIUserInterfaceStyle userInterfaceStyle() const { return configuration_.userInterfaceStyle; }
    void setUserInterfaceStyle(UIUserInterfaceStyle style);
    UIEdgeInsets safeAreaInsets() const { return configuration_.safeAreaInsets; }
    void setSafeAreaInsets(UIEdgeInsets insets);
    // The size in device pixels, rounded up.
    int pixelWidth() const;
    int pixelHeight() const;

    TouchDispatcher& touches() { return touches_; }
    // Scrolls the innermost scroll view under `location` that can move by `delta` (points of
    // content offset). Returns whether one took it.
    bool scrollWheel(CGPoint location, CGPoint delta);
    // Hands a key press to the frontmost screen: the topmost presented one, else the root.
    // Returns whether a responder took it.
    bool keyPressed(const UIPress& press);

    void layoutIfNeeded();
    // Whether any view of the window runs an animation.
    bool isAnimating() const;
    // Lays out, then draws the window at its scale onto `cr` (user space in device pixels),
    // starting with the system background.
    void draw(cairo_t* cr);
    std::uint64_t framesDrawn() const { return framesDrawn_; }

    // Called whenever anything in the window changes visibly.
    void setDisplayChangedHandler(std::function<void()> handler) {
        displayChanged_ = std::move(handler);
    }

private:
    struct ScreenState {
        CGRect bounds;
        CGFloat scale;
        UIUserInterfaceStyle style;
    };

    void applyTraits();

    WindowConfiguration configuration_;
    ScreenState savedScreen_;
    std::shared_ptr<UIWindow> ownWindow_;
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIView> rootView_;
    TouchDispatcher touches_;
    std::function<void()> displayChanged_;
    std::uint64_t turnEndObserver_ = 0;
    std::uint64_t framesDrawn_ = 0;
};
