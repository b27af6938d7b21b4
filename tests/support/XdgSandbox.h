#pragma once

#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>

// Points every XDG base directory at folders of a fresh temporary tree:
// <root>/config, <root>/data, <root>/cache, <root>/config-dirs, <root>/data-dirs (all created).
class XdgSandbox {
public:
    XdgSandbox();

    std::filesystem::path configHome() const { return root_ / "config"; }
    std::filesystem::path dataHome() const { return root_ / "data"; }
    std::filesystem::path cacheHome() const { return root_ / "cache"; }
    std::filesystem::path configDir() const { return root_ / "config-dirs"; }
    std::filesystem::path dataDir() const { return root_ / "data-dirs"; }

private:
    TemporaryDirectory root_;
    ScopedEnvironment environment_;
};
