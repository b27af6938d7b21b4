// Every test program starts with its own empty XDG config, data and cache homes, so that nothing a
// test does (even by way of the standard user defaults) reaches the real ~/.config or
// ~/.local/share or ~/.cache. Tests that need a particular tree set their own with XdgSandbox.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct IsolatedHome {
    std::string root;

    IsolatedHome() {
        const char* base = std::getenv("TMPDIR");
        root = std::string(base && *base ? base : "/tmp") + "/vored-home-XXXXXX";
        if (!mkdtemp(root.data())) {
            std::abort();
        }
        std::filesystem::create_directories(root + "/config");
        std::filesystem::create_directories(root + "/data");
        std::filesystem::create_directories(root + "/cache");
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    }
    ~IsolatedHome() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

const IsolatedHome isolatedHome;

} // namespace
