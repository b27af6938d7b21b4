#pragma once

#include "platform/uikit/UIView.h"

// The root of a window's view tree until the platform's window class exists: it marks itself as
// a window, so that window() finds it and views learn when they are shown.
class HostWindowView final : public UIView {
public:
    explicit HostWindowView(CGRect frame)
        : UIView(frame) {
        markAsWindow();
    }
};
