#pragma once

#include "platform/uikit/UIColor.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ImageSource;

// One of the application's own advertisements: a full-window picture and the link a tap opens.
// They are listed in resources/Ads/HouseAds.xml:
//
//   <ads>
//     <ad picture="file.svg" link="appstream://…" background="#RRGGBB" darkBackground="#RRGGBB"/>
//   </ads>
struct HouseAd {
    std::string pictureFile;
    std::string link;
    UIColor background;
    std::shared_ptr<ImageSource> picture; // decoded by decode()

    static std::filesystem::path directory(); // <resources>/Ads
    // The ads of the list, not yet decoded; empty when the list is missing or damaged.
    static std::vector<HouseAd> loadList();
    // Reads and decodes the picture: meant for a background thread. False when it cannot.
    bool decode();
};
