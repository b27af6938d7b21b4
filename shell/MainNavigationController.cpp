#include "shell/MainNavigationController.h"

#include "platform/foundation/FatalError.h"
#include "platform/uikit/UINavigationBar.h"
#include "prompts/AppDialogs.h"
#include "shell/MainTableViewController.h"
#include "ui/LayoutGuideInsets.h"

MainNavigationController::MainNavigationController() {
    layout_ = {0, 0};
    setViewControllers({std::make_shared<MainTableViewController>()}, false);
    navigationBar()->setPrefersLargeTitles(true);
    setDelegate(AppDialogs::shared());
}

MainNavigationController::MainNavigationController(const std::shared_ptr<UIViewController>&) {
    fatalError("init(rootViewController:) has not been implemented");
}

MainNavigationController::MainNavigationController(std::string, NSBundle*) {
    fatalError("init(nibName:bundle:) has not been implemented");
}

void MainNavigationController::viewDidLayoutSubviews() {
    UINavigationController::viewDidLayoutSubviews();
    updateLayout();
}

void MainNavigationController::viewLayoutMarginsDidChange() {
    UINavigationController::viewLayoutMarginsDidChange();
    updateLayout();
}

void MainNavigationController::updateLayout() {
    auto& root = view();
    if (traitCollection().horizontalSizeClass == UIUserInterfaceSizeClass::regular) {
        auto insets = insetsInOwningView(root->readableContentGuide());
        setLayout(insets ? Layout{insets->left, insets->right} : Layout{0, 0});
    } else {
        UIEdgeInsets margins = root->layoutMargins();
        setLayout({margins.left, margins.right});
    }
}

void MainNavigationController::setLayout(Layout layout) {
    Layout previous = layout_;
    layout_ = layout;
    if (layout == previous) {
        return;
    }
    auto& bar = navigationBar();
    UIEdgeInsets margins = bar->layoutMargins();
    margins.left = layout.leftMargin;
    bar->setLayoutMargins(margins);
    margins = bar->layoutMargins();
    margins.right = layout.rightMargin;
    bar->setLayoutMargins(margins);
}
