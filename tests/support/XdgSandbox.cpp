#include "support/XdgSandbox.h"

XdgSandbox::XdgSandbox() {
    for (const auto& folder : {configHome(), dataHome(), cacheHome(), configDir(), dataDir()}) {
        std::filesystem::create_directories(folder);
    }
    environment_.set("XDG_CONFIG_HOME", configHome());
    environment_.set("XDG_DATA_HOME", dataHome());
    environment_.set("XDG_CACHE_HOME", cacheHome());
    environment_.set("XDG_CONFIG_DIRS", configDir());
    environment_.set("XDG_DATA_DIRS", dataDir());
}
