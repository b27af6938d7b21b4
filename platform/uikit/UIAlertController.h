#pragma once

#include "platform/uikit/UIAlertAction.h"
#include "platform/uikit/UIViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class UIAlertControllerStyle { actionSheet, alert };

// An alert (a card in the middle of the window) or an action sheet (a card at the bottom in the
// compact width; in the regular width anchored at its popover source view, without its cancel
// button). Tapping an action closes the alert, then runs the action's handler. Tapping outside
// an action sheet is its cancel action; outside an alert it does nothing.
class UIAlertController final : public UIViewController {
public:
    static std::shared_ptr<UIAlertController>
    alertControllerWithTitle(std::optional<std::string> title, std::optional<std::string> message,
                             UIAlertControllerStyle preferredStyle);

    UIAlertController(std::optional<std::string> title, std::optional<std::string> message,
                      UIAlertControllerStyle preferredStyle);

    // A second cancel action is a fatal error, as on the platform.
    void addAction(const std::shared_ptr<UIAlertAction>& action);
    const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }
    UIAlertControllerStyle preferredStyle() const { return style_; }
    const std::optional<std::string>& alertTitle() const { return alertTitle_; }
    const std::optional<std::string>& message() const { return message_; }
    std::shared_ptr<UIAlertAction> cancelAction() const;

    // Closes the alert, then runs the action (what tapping its button does). Ignored while the
    // alert is already closing.
    void chooseAction(const std::shared_ptr<UIAlertAction>& action);
    // What a tap outside the card does.
    void tapOutside();

    void loadView() override;

protected:
    bool fillsPresentationContainer() const override { return true; }
    void tappedOutsidePresentation() override { tapOutside(); }

private:
    std::optional<std::string> alertTitle_;
    std::optional<std::string> message_;
    UIAlertControllerStyle style_;
    std::vector<std::shared_ptr<UIAlertAction>> actions_;
    bool choosing_ = false;
};
