#include "platform/foundation/XdgPaths.h"

#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return "/";
}

// The base-directory rules ignore relative paths.
std::filesystem::path single(const char* variable, std::filesystem::path fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') {
        return value;
    }
    return fallback;
}

std::vector<std::filesystem::path> list(const char* variable, std::string_view fallback) {
    const char* value = std::getenv(variable);
    std::string_view text = value && *value ? std::string_view(value) : fallback;
    std::vector<std::filesystem::path> paths;
    while (!text.empty()) {
        auto end = text.find(':');
        auto item = text.substr(0, end);
        if (!item.empty() && item.front() == '/') {
            paths.emplace_back(item);
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return paths;
}

} // namespace

std::filesystem::path XdgPaths::configHome() {
    return single("XDG_CONFIG_HOME", homeFolder() / ".config");
}

std::filesystem::path XdgPaths::dataHome() {
    return single("XDG_DATA_HOME", homeFolder() / ".local" / "share");
}

std::filesystem::path XdgPaths::cacheHome() {
    return single("XDG_CACHE_HOME", homeFolder() / ".cache");
}

std::vector<std::filesystem::path> XdgPaths::configDirs() {
    return list("XDG_CONFIG_DIRS", "/etc/xdg");
}

std::vector<std::filesystem::path> XdgPaths::dataDirs() {
    return list("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}
