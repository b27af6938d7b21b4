#include "platform/foundation/DesktopURLOpener.h"

#include "platform/foundation/ApplicationIdentity.h"
#include "platform/foundation/Diagnostics.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/XdgPaths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

constexpr std::string_view handlerPrefix = "x-scheme-handler/";

std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Calls `entry(section, key, value)` for each key=value line of an ini-style text.
template <class Visit> void readKeyFile(std::string_view text, Visit entry) {
    std::string_view section;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        auto equals = line.find('=');
        if (equals != std::string_view::npos) {
            entry(section, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
        }
    }
}

std::vector<std::filesystem::path> mimeappsLists() {
    std::vector<std::filesystem::path> lists;
    lists.push_back(XdgPaths::configHome() / "mimeapps.list");
    for (const auto& folder : XdgPaths::configDirs()) {
        lists.push_back(folder / "mimeapps.list");
    }
    lists.push_back(XdgPaths::dataHome() / "applications" / "mimeapps.list");
    for (const auto& folder : XdgPaths::dataDirs()) {
        lists.push_back(folder / "applications" / "mimeapps.list");
    }
    return lists;
}

std::vector<std::filesystem::path> applicationFolders() {
    std::vector<std::filesystem::path> folders;
    folders.push_back(XdgPaths::dataHome() / "applications");
    for (const auto& folder : XdgPaths::dataDirs()) {
        folders.push_back(folder / "applications");
    }
    return folders;
}

// Adds the schemes named in a ';'-separated list of MIME types.
void addSchemes(std::string_view types, std::set<std::string>& schemes) {
    while (!types.empty()) {
        auto end = types.find(';');
        auto type = trimmed(types.substr(0, end));
        if (type.size() > handlerPrefix.size() &&
            lowered(type.substr(0, handlerPrefix.size())) == handlerPrefix) {
            schemes.insert(lowered(type.substr(handlerPrefix.size())));
        }
        if (end == std::string_view::npos) {
            break;
        }
        types.remove_prefix(end + 1);
    }
}

} // namespace

std::vector<DesktopURLOpener::Stamp> DesktopURLOpener::currentStamps() const {
    std::vector<Stamp> stamps;
    auto add = [&](const std::filesystem::path& path) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0) {
            long long modified =
                static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
            stamps.push_back({path, modified, static_cast<long long>(info.st_size), true});
        } else {
            stamps.push_back({path, 0, 0, false});
        }
    };
    for (const auto& path : mimeappsLists()) {
        add(path);
    }
    for (const auto& path : applicationFolders()) {
        add(path);
    }
    return stamps;
}

std::set<std::string> DesktopURLOpener::schemesOfMimeappsList(std::string_view contents) {
    std::set<std::string> schemes;
    readKeyFile(contents,
                [&](std::string_view section, std::string_view key, std::string_view value) {
                    if ((section == "Default Applications" || section == "Added Associations") &&
                        !value.empty() && value != ";") {
                        addSchemes(key, schemes);
                    }
                });
    return schemes;
}

std::set<std::string> DesktopURLOpener::schemesOfDesktopEntry(std::string_view contents) {
    std::set<std::string> schemes;
    bool hidden = false;
    readKeyFile(contents,
                [&](std::string_view section, std::string_view key, std::string_view value) {
                    if (section != "Desktop Entry") {
                        return;
                    }
                    if (key == "MimeType") {
                        addSchemes(value, schemes);
                    } else if (key == "Hidden" && value == "true") {
                        hidden = true;
                    }
                });
    return hidden ? std::set<std::string>() : schemes;
}

std::set<std::string> DesktopURLOpener::scan() const {
    std::set<std::string> schemes;
    for (const auto& path : mimeappsLists()) {
        if (Result<std::string> contents = FileIO::readFile(path)) {
            schemes.merge(schemesOfMimeappsList(*contents));
        }
    }
    for (const auto& folder : applicationFolders()) {
        std::error_code ec;
        std::filesystem::recursive_directory_iterator it(
            folder, std::filesystem::directory_options::skip_permission_denied, ec);
        for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().extension() != ".desktop" || !it->is_regular_file(ec)) {
                continue;
            }
            if (Result<std::string> contents = FileIO::readFile(it->path())) {
                schemes.merge(schemesOfDesktopEntry(*contents));
            }
        }
    }
    return schemes;
}

void DesktopURLOpener::refresh() {
    auto stamps = currentStamps();
    if (!scanned_ || stamps != stamps_) {
        schemes_ = scan();
        stamps_ = std::move(stamps);
        scanned_ = true;
    }
}

std::set<std::string> DesktopURLOpener::handledSchemes() {
    std::lock_guard lock(mutex_);
    refresh();
    return schemes_;
}

bool DesktopURLOpener::canOpenURL(const NSURL& url) {
    if (url.scheme().empty()) {
        return false;
    }
    std::lock_guard lock(mutex_);
    refresh();
    return schemes_.contains(lowered(url.scheme()));
}

bool DesktopURLOpener::openURL(const NSURL& url) {
    if (!canOpenURL(url)) {
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = url.absoluteString();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        reportProblem("cannot start xdg-open for " + argument);
        return false;
    }
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
