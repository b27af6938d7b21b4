#pragma once

#include <functional>
#include <memory>
#include <string>

enum class UIAlertActionStyle { defaultStyle, cancel, destructive };

// One button of an alert or action sheet. The handler runs after the alert has closed.
class UIAlertAction {
public:
    using Handler = std::function<void(UIAlertAction& action)>;

    static std::shared_ptr<UIAlertAction>
    actionWithTitle(std::string title, UIAlertActionStyle style, Handler handler = nullptr);

    UIAlertAction(std::string title, UIAlertActionStyle style, Handler handler)
        : title_(std::move(title))
        , style_(style)
        , handler_(std::move(handler)) {}

    const std::string& title() const { return title_; }
    UIAlertActionStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Runs the handler, if there is one.
    void perform();

private:
    std::string title_;
    UIAlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};
