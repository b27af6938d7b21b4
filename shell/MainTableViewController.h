#pragma once

#include "platform/uikit/UITableViewController.h"
#include "ui/ScreenClass.h"

// The main menu, the root screen of the navigation stack.
class MainTableViewController : public UITableViewController, public ClassifiedScreen {
public:
    MainTableViewController();

    ScreenClass screenClass() const override { return ScreenClass::mainMenu; }
    std::optional<ScreenClass> directBaseScreenClass() const override { return std::nullopt; }
};
