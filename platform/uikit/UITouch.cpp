#include "platform/uikit/UITouch.h"

#include "platform/uikit/UIView.h"

UITouch::UITouch(std::weak_ptr<UIView> view, CGPoint windowLocation, double timestamp)
    : view_(std::move(view))
    , location_(windowLocation)
    , previousLocation_(windowLocation)
    , timestamp_(timestamp) {
}

CGPoint UITouch::locationInView(const UIView* view) const {
    return view ? view->convertPointFrom(location_, nullptr) : location_;
}

CGPoint UITouch::previousLocationInView(const UIView* view) const {
    return view ? view->convertPointFrom(previousLocation_, nullptr) : previousLocation_;
}

void UITouch::update(Phase phase, CGPoint windowLocation, double timestamp) {
    previousLocation_ = location_;
    location_ = windowLocation;
    timestamp_ = timestamp;
    phase_ = phase;
}
