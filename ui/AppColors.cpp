#include "ui/AppColors.h"

#include "platform/foundation/FatalError.h"

#include <string>

namespace {

UIColor assetColor(const char* name) {
    auto color = UIColor::colorNamed(name);
    if (!color) {
        fatalError(std::string("The asset catalogue has no colour named ") + name);
    }
    return *color;
}

} // namespace

const UIColor& appBlueColor() {
    static const UIColor color = assetColor("AppBlue");
    return color;
}

const UIColor& appGreenColor() {
    static const UIColor color = assetColor("AppGreen");
    return color;
}

const UIColor& appRedColor() {
    static const UIColor color = assetColor("AppRed");
    return color;
}

const UIColor& appOrangeColor() {
    static const UIColor color = assetColor("AppOrange");
    return color;
}
