#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIResponder.h"

#include <cstdint>
#include <map>
#include <memory>

class UIView;

// Turns pointer input into touches: a touch that begins is hit-tested in the root view, and
// that view receives every later phase of it (began, moved, ended or cancelled), wherever the
// finger goes. Locations are in the root view's coordinates (the window's).
class TouchDispatcher {
public:
    using TouchID = std::int64_t;

    // Taps closer together than this, in time and distance, count up the tap count.
    static constexpr double multipleTapInterval = 0.35;
    static constexpr CGFloat multipleTapDistance = 20;

    void setRootView(std::weak_ptr<UIView> root) { root_ = std::move(root); }

    void touchBegan(TouchID id, CGPoint location, double timestamp);
    void touchMoved(TouchID id, CGPoint location, double timestamp);
    void touchEnded(TouchID id, CGPoint location, double timestamp);
    void touchCancelled(TouchID id, double timestamp);
    // Ends every touch as cancelled: the window went away from under the fingers.
    void cancelAllTouches(double timestamp);

    std::size_t activeTouchCount() const { return touches_.size(); }
    // The view a touch went to, while it lasts; null for a touch that hit nothing.
    std::shared_ptr<UIView> viewForTouch(TouchID id) const;

private:
    struct LastTap {
        std::weak_ptr<UIView> view;
        CGPoint location;
        double timestamp = 0;
        int count = 0;
    };

    int tapCountFor(const std::shared_ptr<UIView>& view, CGPoint location, double timestamp) const;

    std::weak_ptr<UIView> root_;
    // A touch whose began found no view is kept as null, so its later phases are dropped too.
    std::map<TouchID, std::shared_ptr<UITouch>> touches_;
    LastTap lastTap_;
};
