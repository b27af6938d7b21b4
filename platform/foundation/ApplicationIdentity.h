#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Who the running program is, wherever the platform has to name it: the prefix of its stderr
// lines, its folders under the XDG homes, its window's title and class, where its resources are.
// The program sets it once at start-up, before anything reads it; the platform itself knows no
// program. Until then the name is the executable's and there are no resource folders.
struct ApplicationIdentity {
    std::string name;        // lower case, no spaces: messages, folders, the window class
    std::string displayName; // what the window's title bar shows
    std::string windowClass; // the X11 class the desktop entry names as StartupWMClass
    // The resources, tried in order: the first that exists is used, else the last.
    std::vector<std::filesystem::path> resourceFolders;
    // The Wayland app id: the desktop entry's name without ".desktop" (empty: the window class).
    std::string appId = {};

    static const ApplicationIdentity& current();
    static void set(ApplicationIdentity identity);
};
