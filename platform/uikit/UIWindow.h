#pragma once

#include "platform/uikit/UIView.h"

#include <memory>

class UIViewController;
class UIWindowScene;

// The root of the view tree that the window back end shows. It holds the root view controller,
// whose view fills it, and sends the screens their appearance when it becomes visible.
//
// Traits: a window standing on its own (the root of its tree) takes the screen's appearance and
// scale, and is in the regular horizontal size class from 700 points of width on; a window nested
// inside another view takes that view's traits. Either way every view and every view controller
// in it hears traitCollectionDidChange when they change.
class UIWindow : public UIView {
public:
    static constexpr CGFloat regularWidth = 700;

    // The main screen's bounds.
    UIWindow();
    explicit UIWindow(CGRect frame);
    ~UIWindow() override;

    std::shared_ptr<UIWindow> sharedFromThis() {
        return std::static_pointer_cast<UIWindow>(shared_from_this());
    }

    const std::shared_ptr<UIViewController>& rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    // Shows the window (windows start hidden), makes it the application's key window, hands it
    // to the window back end when one is running, and brings the root screen into view.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    std::shared_ptr<UIWindowScene> windowScene() const { return scene_.lock(); }
    void setWindowScene(const std::shared_ptr<UIWindowScene>& scene);

    // The window a view is in, whatever is at the root of its tree; null when none.
    static std::shared_ptr<UIWindow> windowOfView(const UIView& view);
    // The size class the window's width gives.
    static UIUserInterfaceSizeClass sizeClassForWidth(CGFloat width);

    // Takes the screen's appearance and scale again (standing windows only).
    void updateTraits();

    void layoutSubviews() override;

private:
    std::shared_ptr<UIViewController> root_;
    std::weak_ptr<UIWindowScene> scene_;
    bool visible_ = false;
};
