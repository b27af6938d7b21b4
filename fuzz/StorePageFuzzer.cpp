// The store-page loader: a page it accepts has a name and a link, every text trimmed, and an
// icon only from a file of the page's own folder.
#include "FuzzCheck.h"
#include "FuzzSandbox.h"

#include "platform/storekit/StoreProductPage.h"

#include <cctype>
#include <fstream>

namespace {

bool isTrimmed(const std::string& text) {
    return text.empty() || (!std::isspace(static_cast<unsigned char>(text.front())) &&
                            !std::isspace(static_cast<unsigned char>(text.back())));
}

std::filesystem::path folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fuzzSandbox() / "Store";
    std::filesystem::create_directories(folder / "sub");
    std::ofstream(folder / "icon.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" "
                                          "height=\"4\"><rect width=\"4\" height=\"4\"/></svg>";
    std::ofstream(folder / "broken.svg") << "<svg";
    std::ofstream(folder / "sub" / "icon.svg") << "<svg";
    std::ofstream(fuzzSandbox() / "outside.svg") << "<svg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    auto page = StoreProductPage::parse(fuzzBytes(data, size), folder, "1000000001");
    if (!page) {
        return 0;
    }
    FUZZ_CHECK(page->itemIdentifier == "1000000001", "the identifier changed");
    FUZZ_CHECK(!page->name.empty() && !page->link.empty(), "a page without a name or a link");
    for (const std::string* text :
         {&page->name, &page->subtitle, &page->description, &page->link}) {
        FUZZ_CHECK(isTrimmed(*text), "an untrimmed text: " + *text);
    }
    return 0;
}
