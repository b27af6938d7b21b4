#pragma once

#include "platform/foundation/URLOpener.h"

#include <set>
#include <string>
#include <vector>

// A stand-in for tests: the "installed" schemes are set by hand, and opened URLs are recorded.
class FakeURLOpener final : public URLOpener {
public:
    void installScheme(std::string_view scheme);
    void uninstallScheme(std::string_view scheme);

    bool canOpenURL(const NSURL& url) override;
    bool openURL(const NSURL& url) override; // records the URL when its scheme is installed

    const std::vector<std::string>& openedURLs() const { return opened_; }

private:
    std::set<std::string> schemes_; // lowered
    std::vector<std::string> opened_;
};
