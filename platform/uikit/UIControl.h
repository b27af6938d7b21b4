#pragma once

#include "platform/uikit/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

enum UIControlEvents : unsigned {
    UIControlEventTouchDown = 1u << 0,
    UIControlEventTouchDownRepeat = 1u << 1,
    UIControlEventTouchDragInside = 1u << 2,
    UIControlEventTouchDragOutside = 1u << 3,
    UIControlEventTouchDragEnter = 1u << 4,
    UIControlEventTouchDragExit = 1u << 5,
    UIControlEventTouchUpInside = 1u << 6,
    UIControlEventTouchUpOutside = 1u << 7,
    UIControlEventTouchCancel = 1u << 8,
    UIControlEventValueChanged = 1u << 12,
    UIControlEventPrimaryActionTriggered = 1u << 13,
    UIControlEventAllTouchEvents = 0x0FFFu,
    UIControlEventAllEvents = 0xFFFFFFFFu,
};

enum UIControlState : unsigned {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1u << 0,
    UIControlStateDisabled = 1u << 1,
    UIControlStateSelected = 1u << 2,
};

// A view that turns touches into events and sends them to its targets.
//
// Subclasses follow a touch through the protected handlers; app code registers target-action
// pairs. A target is held weakly: its action stops running once the target is released.
class UIControl : public UIView {
public:
    using Action = std::function<void(UIControl& sender)>;

    UIControl();
    explicit UIControl(CGRect frame);

    // `target` may be empty for an action that stands on its own (it always runs). Each closure
    // added this way is an action of its own.
    void addTarget(std::weak_ptr<void> target, Action action, unsigned events);
    // A named action (the platform's selector). The control keeps one registration per target,
    // name and event: adding the same again (a reused cell configured once more) changes
    // nothing.
    void addTarget(std::weak_ptr<void> target, std::string name, Action action, unsigned events);
    // A member function of the target, named by itself.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(), unsigned events) {
        std::weak_ptr<T> weak = target;
        addTarget(
            std::weak_ptr<void>(target), memberActionName(action),
            [weak, action](UIControl&) {
                if (auto strong = weak.lock()) {
                    ((*strong).*action)();
                }
            },
            events);
    }
    template <class T, class Sender>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(Sender&), unsigned events) {
        std::weak_ptr<T> weak = target;
        addTarget(
            std::weak_ptr<void>(target), memberActionName(action),
            [weak, action](UIControl& sender) {
                if (auto strong = weak.lock()) {
                    ((*strong).*action)(static_cast<Sender&>(sender));
                }
            },
            events);
    }
    // Removes the target's actions for these events (all of its actions with AllEvents).
    void removeTarget(const std::shared_ptr<void>& target, unsigned events);
    unsigned allControlEvents() const;
    // Runs the actions registered for any of `events`, in the order they were added.
    void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    void touchesBegan(const UITouchSet& touches) override;
    void touchesMoved(const UITouchSet& touches) override;
    void touchesEnded(const UITouchSet& touches) override;
    void touchesCancelled(const UITouchSet& touches) override;

protected:
    // Called when enabled, selected or highlighted change.
    virtual void stateDidChange();
    // A finger lifted inside the control, after TouchUpInside was sent.
    virtual void didTapInside();
    // Whether a point in the control's coordinates still counts as on the control while it
    // tracks a finger; a margin around the bounds forgives an unsteady finger.
    virtual bool isInsideForTracking(CGPoint point) const;

private:
    struct Entry {
        std::weak_ptr<void> target;
        bool hasTarget;
        std::string name; // empty: an unnamed closure
        Action action;
        unsigned events;
    };

    // A member function pointer's type and bytes: equal for the same function of the same class.
    template <class Member> static std::string memberActionName(Member member) {
        std::string name = typeid(Member).name();
        name.push_back(':');
        name.append(reinterpret_cast<const char*>(&member), sizeof member);
        return name;
    }

    std::vector<Entry> entries_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
};
