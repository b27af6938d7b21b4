#pragma once

#include "platform/uikit/UIPress.h"
#include "platform/uikit/UITouch.h"

#include <memory>
#include <vector>

using UITouchSet = std::vector<std::shared_ptr<UITouch>>;

// The base of everything that takes events. Handlers pass an event on to the next responder
// unless a subclass overrides them.
class UIResponder : public std::enable_shared_from_this<UIResponder> {
public:
    UIResponder() = default;
    virtual ~UIResponder() = default;
    UIResponder(const UIResponder&) = delete;
    UIResponder& operator=(const UIResponder&) = delete;

    virtual std::shared_ptr<UIResponder> nextResponder() const { return nullptr; }

    virtual void touchesBegan(const UITouchSet& touches);
    virtual void touchesMoved(const UITouchSet& touches);
    virtual void touchesEnded(const UITouchSet& touches);
    virtual void touchesCancelled(const UITouchSet& touches);

    // A key press, sent to the frontmost screen of the key window; true when taken, otherwise
    // the next responder is asked.
    virtual bool pressesBegan(const UIPress& press);
};
