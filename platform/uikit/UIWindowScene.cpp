#include "platform/uikit/UIWindowScene.h"

#include "platform/uikit/UIWindow.h"

#include <algorithm>

std::vector<std::shared_ptr<UIWindow>> UIWindowScene::windows() const {
    std::vector<std::shared_ptr<UIWindow>> result;
    for (const auto& weak : windows_) {
        if (auto window = weak.lock()) {
            result.push_back(window);
        }
    }
    return result;
}

void UIWindowScene::attach(const std::shared_ptr<UIWindow>& window) {
    detach(window.get());
    windows_.push_back(window);
}

void UIWindowScene::detach(const UIWindow* window) {
    std::erase_if(windows_, [window](const auto& weak) {
        auto locked = weak.lock();
        return !locked || locked.get() == window;
    });
}
