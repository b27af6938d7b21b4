#pragma once

#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationControllerDelegate.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIViewControllerTransitionCoordinator.h"
#include "platform/uikit/UIWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A shared record of the lifecycle calls of several screens, in order.
struct LifecycleLog {
    std::vector<std::string> entries;
    void add(const std::string& entry) { entries.push_back(entry); }
    std::vector<std::string> take() { return std::exchange(entries, {}); }
};

// A screen that writes every lifecycle call to a log as "<name>.<call>".
class RecordingViewController : public UIViewController {
public:
    RecordingViewController(std::string name, std::shared_ptr<LifecycleLog> log)
        : name_(std::move(name))
        , log_(std::move(log)) {
        setTitle(name_);
    }

    void viewDidLoad() override { log_->add(name_ + ".viewDidLoad"); }
    void viewWillAppear(bool) override { log_->add(name_ + ".viewWillAppear"); }
    void viewDidAppear(bool) override { log_->add(name_ + ".viewDidAppear"); }
    void viewWillDisappear(bool) override { log_->add(name_ + ".viewWillDisappear"); }
    void viewDidDisappear(bool) override { log_->add(name_ + ".viewDidDisappear"); }
    void didMoveToParentViewController(UIViewController* parent) override {
        log_->add(name_ + (parent ? ".didMoveToParent" : ".didMoveToNoParent"));
    }
    void traitCollectionDidChange(const UITraitCollection* previous) override {
        UIViewController::traitCollectionDidChange(previous);
        ++traitChanges;
    }

    int traitChanges = 0;

private:
    std::string name_;
    std::shared_ptr<LifecycleLog> log_;
};

// Records what the navigation delegate hears, with the screen being left when a coordinator
// names one.
class RecordingNavigationDelegate : public UINavigationControllerDelegate {
public:
    struct Shown {
        std::string shown;
        bool hadCoordinator = false;
        std::string from; // empty when none
    };

    void didShowViewController(UINavigationController& navigationController,
                               UIViewController& viewController, bool) override {
        Shown entry{viewController.title(), false, {}};
        if (auto coordinator = navigationController.transitionCoordinator()) {
            entry.hadCoordinator = true;
            if (auto from =
                    coordinator->viewControllerForKey(UITransitionContextFromViewControllerKey)) {
                entry.from = from->title();
            }
        }
        shown.push_back(entry);
        if (onShow) {
            onShow(navigationController);
        }
    }

    std::vector<Shown> shown;
    std::function<void(UINavigationController&)> onShow;
};
