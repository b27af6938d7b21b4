#include "platform/uikit/UIMenu.h"

std::shared_ptr<UIMenu> UIMenu::menuWithTitle(std::string title,
                                              std::vector<std::shared_ptr<UIMenuElement>> children,
                                              std::shared_ptr<UIImage> image) {
    return std::make_shared<UIMenu>(std::move(title), std::move(image), std::move(children));
}
