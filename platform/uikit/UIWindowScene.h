#pragma once

#include <memory>
#include <vector>

class UIScreen;
class UIWindow;

// The application's one scene: the screen its windows are on.
class UIWindowScene {
public:
    explicit UIWindowScene(std::shared_ptr<UIScreen> screen)
        : screen_(std::move(screen)) {}
    UIWindowScene(const UIWindowScene&) = delete;
    UIWindowScene& operator=(const UIWindowScene&) = delete;

    const std::shared_ptr<UIScreen>& screen() const { return screen_; }
    // The windows attached to the scene that still exist, in order of attachment.
    std::vector<std::shared_ptr<UIWindow>> windows() const;

    // Kept by UIWindow::setWindowScene.
    void attach(const std::shared_ptr<UIWindow>& window);
    void detach(const UIWindow* window);

private:
    std::shared_ptr<UIScreen> screen_;
    std::vector<std::weak_ptr<UIWindow>> windows_;
};
