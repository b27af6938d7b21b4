// The desktop's URL handlers. The input is a mimeapps.list and a .desktop file, split at the
// first NUL. What each offers must be lowered schemes, and a scan of the two written as real
// files must find exactly those.
#include "FuzzCheck.h"
#include "FuzzSandbox.h"

#include "platform/foundation/DesktopURLOpener.h"
#include "platform/foundation/NSURL.h"

#include <cstdlib>
#include <fstream>

namespace {

void checkLowered(const std::set<std::string>& schemes) {
    for (const auto& scheme : schemes) {
        FUZZ_CHECK(!scheme.empty(), "an empty scheme");
        for (char c : scheme) {
            FUZZ_CHECK(!(c >= 'A' && c <= 'Z'), "a scheme not lowered: " + scheme);
        }
    }
}

void write(const std::filesystem::path& path, std::string_view contents) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    FUZZ_CHECK(file.good(), "cannot write " + path.string());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto& root = fuzzSandbox();
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root / "none").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root / "none").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string_view input = fuzzBytes(data, size);
    auto split = input.find('\0');
    std::string_view list = input.substr(0, split);
    std::string_view entry = split == std::string_view::npos ? "" : input.substr(split + 1);

    auto listed = DesktopURLOpener::schemesOfMimeappsList(list);
    auto offered = DesktopURLOpener::schemesOfDesktopEntry(entry);
    checkLowered(listed);
    checkLowered(offered);

    const auto& root = fuzzSandbox();
    write(root / "config" / "mimeapps.list", list);
    write(root / "data" / "applications" / "fuzz.desktop", entry);
    DesktopURLOpener opener; // a fresh one: no cache from an earlier input
    auto expected = listed;
    expected.insert(offered.begin(), offered.end());
    FUZZ_CHECK(opener.handledSchemes() == expected, "the scan differs from the files' schemes");
    for (const auto& scheme : expected) {
        if (auto url = NSURL::URLWithString(scheme + ":x"); url && url->scheme() == scheme) {
            FUZZ_CHECK(opener.canOpenURL(*url), "a handled scheme cannot be opened: " + scheme);
        }
    }
    return 0;
}
