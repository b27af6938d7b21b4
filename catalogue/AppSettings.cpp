#include "catalogue/AppSettings.h"

#include "platform/foundation/NSUserDefaults.h"

namespace {

constexpr const char* fontSizeKey = "fontSize";
constexpr const char* orderSignsKey = "orderSigns";
constexpr double defaultFontSize = 17;

} // namespace

AppSettings& AppSettings::shared() {
    static AppSettings settings(NSUserDefaults::standardUserDefaults());
    return settings;
}

AppSettings::AppSettings(std::shared_ptr<NSUserDefaults> userDefaults)
    : userDefaults_(std::move(userDefaults)) {
}

const std::string& AppSettings::fontSizeDidChangeNotification() {
    static const std::string name = "fontSizeDidChange";
    return name;
}

double AppSettings::fontSize() const {
    if (!fontSize_) {
        // Any number converts (an integer too); a text, even "19", does not.
        auto stored = userDefaults_->objectForKey(fontSizeKey);
        fontSize_ = stored ? stored->asDouble().value_or(defaultFontSize) : defaultFontSize;
    }
    return *fontSize_;
}

void AppSettings::setFontSize(double fontSize) {
    fontSize_ = fontSize;
    userDefaults_->setObject(PropertyList::real(fontSize), fontSizeKey);
}

bool AppSettings::orderSigns() const {
    if (!orderSigns_) {
        auto stored = userDefaults_->objectForKey(orderSignsKey);
        orderSigns_ = stored ? stored->asBool().value_or(false) : false;
    }
    return *orderSigns_;
}

void AppSettings::setOrderSigns(bool orderSigns) {
    orderSigns_ = orderSigns;
    userDefaults_->setBool(orderSigns, orderSignsKey);
}
