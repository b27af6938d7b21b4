#pragma once

#include "platform/foundation/URLOpener.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The desktop's URL handlers. A scheme can be opened when a mimeapps.list (in
// $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, $XDG_DATA_HOME/applications, $XDG_DATA_DIRS/applications)
// associates x-scheme-handler/<scheme> with an application, or an installed .desktop file under
// an applications folder lists it in MimeType. Schemes compare without case.
//
// The scan is cached and redone when one of those files or folders changes (by modification
// time and size), so a newly installed handler is seen at the next check.
// Opening runs `xdg-open` with the URL as its one argument: no shell, no waiting; a helper
// thread reaps the child.
class DesktopURLOpener final : public URLOpener {
public:
    bool canOpenURL(const NSURL& url) override;
    bool openURL(const NSURL& url) override;

    // The handled schemes, lowered; exposed for tests.
    std::set<std::string> handledSchemes();

    // What one file offers: the schemes a mimeapps.list associates with an application, and
    // those a .desktop file lists (none when it is hidden). Lowered.
    static std::set<std::string> schemesOfMimeappsList(std::string_view contents);
    static std::set<std::string> schemesOfDesktopEntry(std::string_view contents);

private:
    struct Stamp {
        std::filesystem::path path;
        long long modified;
        long long size;
        bool exists;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    void refresh(); // under mutex_
    std::vector<Stamp> currentStamps() const;
    std::set<std::string> scan() const;

    std::mutex mutex_;
    std::vector<Stamp> stamps_;
    std::set<std::string> schemes_;
    bool scanned_ = false;
};
