#include "platform/ads/HouseAd.h"

#include "platform/foundation/NSBundle.h"
#include "platform/uikit/ImageSource.h"

#include <pugixml.hpp>

#include <cstdio>
#include <string_view>

namespace {

std::optional<UIColorComponents> parseHexColor(std::string_view text) {
    unsigned red = 0, green = 0, blue = 0;
    if (text.size() != 7 || text[0] != '#' ||
        std::sscanf(std::string(text).c_str(), "#%02x%02x%02x", &red, &green, &blue) != 3) {
        return std::nullopt;
    }
    return UIColorComponents{red / 255.0, green / 255.0, blue / 255.0, 1};
}

bool isSafeFileName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos;
}

} // namespace

std::filesystem::path HouseAd::directory() {
    return NSBundle::mainBundle().resourcePath() / "Ads";
}

std::vector<HouseAd> HouseAd::loadList() {
    std::vector<HouseAd> ads;
    pugi::xml_document document;
    if (!document.load_file((directory() / "HouseAds.xml").c_str())) {
        return ads;
    }
    for (pugi::xml_node node : document.child("ads").children("ad")) {
        HouseAd ad;
        ad.pictureFile = node.attribute("picture").as_string();
        ad.link = node.attribute("link").as_string();
        if (!isSafeFileName(ad.pictureFile)) {
            continue;
        }
        auto light = parseHexColor(node.attribute("background").as_string());
        auto dark = parseHexColor(node.attribute("darkBackground").as_string());
        UIColorComponents fallback{1, 1, 1, 1};
        ad.background = UIColor::dynamicColor(light.value_or(fallback),
                                              dark.value_or(light.value_or(fallback)));
        ads.push_back(std::move(ad));
    }
    return ads;
}

bool HouseAd::decode() {
    picture = ImageSource::load(directory() / pictureFile);
    return picture != nullptr;
}
