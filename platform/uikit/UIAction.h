#pragma once

#include "platform/uikit/UIMenu.h"

#include <functional>
#include <memory>
#include <string>

enum class UIMenuElementState { off, on, mixed };

// A menu entry that runs a handler when chosen. The on state shows a check mark.
class UIAction final : public UIMenuElement {
public:
    using Handler = std::function<void(UIAction& action)>;

    static std::shared_ptr<UIAction>
    actionWithTitle(std::string title, std::shared_ptr<UIImage> image, Handler handler);

    UIAction(std::string title, std::shared_ptr<UIImage> image, Handler handler)
        : UIMenuElement(std::move(title), std::move(image))
        , handler_(std::move(handler)) {}

    UIMenuElementState state() const { return state_; }
    void setState(UIMenuElementState state) { state_ = state; }

    // Runs the handler, as choosing the entry does.
    void perform();

private:
    Handler handler_;
    UIMenuElementState state_ = UIMenuElementState::off;
};
