#pragma once

#include <filesystem>
#include <vector>

// The XDG base directories, read from the environment on every call (tests change it).
class XdgPaths {
public:
    static std::filesystem::path configHome();              // $XDG_CONFIG_HOME or ~/.config
    static std::filesystem::path dataHome();                // $XDG_DATA_HOME or ~/.local/share
    static std::filesystem::path cacheHome();               // $XDG_CACHE_HOME or ~/.cache
    static std::vector<std::filesystem::path> configDirs(); // $XDG_CONFIG_DIRS or /etc/xdg
    // $XDG_DATA_DIRS or /usr/local/share:/usr/share
    static std::vector<std::filesystem::path> dataDirs();
};
