#pragma once

#include <string_view>

// Keys of the parameter map that SKStoreProductViewController::loadProductWithParameters takes.
// The item identifier (decimal digits) names the product page; the tokens are kept with the
// request and do not change what is shown.
inline constexpr std::string_view SKStoreProductParameterITunesItemIdentifier = "id";
inline constexpr std::string_view SKStoreProductParameterProviderToken = "pt";
inline constexpr std::string_view SKStoreProductParameterCampaignToken = "ct";
