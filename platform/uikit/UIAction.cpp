#include "platform/uikit/UIAction.h"

std::shared_ptr<UIAction>
UIAction::actionWithTitle(std::string title, std::shared_ptr<UIImage> image, Handler handler) {
    return std::make_shared<UIAction>(std::move(title), std::move(image), std::move(handler));
}

void UIAction::perform() {
    // The handler may release the menu that holds this action.
    auto handler = handler_;
    if (handler) {
        handler(*this);
    }
}
