#include "platform/uikit/UIAlertAction.h"

std::shared_ptr<UIAlertAction>
UIAlertAction::actionWithTitle(std::string title, UIAlertActionStyle style, Handler handler) {
    return std::make_shared<UIAlertAction>(std::move(title), style, std::move(handler));
}

void UIAlertAction::perform() {
    auto handler = handler_;
    if (handler) {
        handler(*this);
    }
}
