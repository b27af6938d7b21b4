#include "ui/ScreenClass.h"

#include "platform/uikit/UIViewController.h"

ScreenClass screenClassOf(const UIViewController* screen) {
    const auto* classified = dynamic_cast<const ClassifiedScreen*>(screen);
    return classified ? classified->screenClass() : ScreenClass::other;
}

std::optional<ScreenClass> directBaseScreenClassOf(const UIViewController* screen) {
    const auto* classified = dynamic_cast<const ClassifiedScreen*>(screen);
    return classified ? classified->directBaseScreenClass() : std::nullopt;
}
