#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UITraitCollection.h"

#include <memory>

// The screen's size in points until a window says otherwise, a phone's: views made before the
// window opens (a screen's first view, a navigation container) start at about the size they get.
inline constexpr CGSize UIScreenDefaultSize{390, 844};

// The display the window is on. The window back end keeps it current: the window's size in
// points, its pixel density and the desktop's light or dark appearance. Main thread only.
class UIScreen {
public:
    static std::shared_ptr<UIScreen> mainScreen();

    UIScreen() = default;
    UIScreen(const UIScreen&) = delete;
    UIScreen& operator=(const UIScreen&) = delete;

    CGRect bounds() const { return bounds_; }
    CGFloat scale() const { return scale_; }
    UIUserInterfaceStyle userInterfaceStyle() const { return style_; }
    // The traits of a window as large as the screen.
    UITraitCollection traitCollection() const;

    // For the back end; windows standing on their own take the new traits.
    void setBounds(CGRect bounds);
    void setScale(CGFloat scale);
    void setUserInterfaceStyle(UIUserInterfaceStyle style);

private:
    void changed();

    CGRect bounds_{{0, 0}, UIScreenDefaultSize};
    CGFloat scale_ = 1;
    UIUserInterfaceStyle style_ = UIUserInterfaceStyle::light;
};
