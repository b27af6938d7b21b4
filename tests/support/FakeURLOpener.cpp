/*
 * Keeps a case-insensitive set of "installed" URL schemes. Install, uninstall and lookup all lower
 * the scheme, so "MyApp" and "myapp" are the same entry. openURL records a URL's absolute string
 * only when canOpenURL accepts it.
 */
#include "support/FakeURLOpener.h"

#include <algorithm>
#include <cctype>

namespace {

// Each byte goes to tolower as unsigned char, which keeps negative char values out of its domain.
std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

} // namespace

void FakeURLOpener::installScheme(std::string_view scheme) {
    schemes_.insert(lowered(scheme));
}

void FakeURLOpener::uninstallScheme(std::string_view scheme) {
    schemes_.erase(lowered(scheme));
}

bool FakeURLOpener::canOpenURL(const NSURL& url) {
    // A URL without a scheme is refused before the lookup.
    return !url.scheme().empty() && schemes_.contains(lowered(url.scheme()));
}

bool FakeURLOpener::openURL(const NSURL& url) {
    if (!canOpenURL(url)) {
        return false;
    }
    opened_.push_back(url.absoluteString());
    return true;
}
