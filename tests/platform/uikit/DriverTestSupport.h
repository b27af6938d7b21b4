#pragma once

#include "platform/backend/TestDriver.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

#include <memory>

// A window shown through the headless driver, as the program shows it, with `root` in it.
struct DriverWindow {
    TestDriver driver;
    std::shared_ptr<UIWindow> window;

    explicit DriverWindow(const std::shared_ptr<UIViewController>& root,
                          WindowConfiguration configuration = {})
        : driver(configuration) {
        driver.start(root);
        window = driver.keyWindow();
        driver.settle();
    }
};
