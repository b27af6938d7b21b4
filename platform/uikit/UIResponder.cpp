#include "platform/uikit/UIResponder.h"

void UIResponder::touchesBegan(const UITouchSet& touches) {
    if (auto next = nextResponder()) {
        next->touchesBegan(touches);
    }
}

void UIResponder::touchesMoved(const UITouchSet& touches) {
    if (auto next = nextResponder()) {
        next->touchesMoved(touches);
    }
}

void UIResponder::touchesEnded(const UITouchSet& touches) {
    if (auto next = nextResponder()) {
        next->touchesEnded(touches);
    }
}

void UIResponder::touchesCancelled(const UITouchSet& touches) {
    if (auto next = nextResponder()) {
        next->touchesCancelled(touches);
    }
}

bool UIResponder::pressesBegan(const UIPress& press) {
    auto next = nextResponder();
    return next && next->pressesBegan(press);
}
