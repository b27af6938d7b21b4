#include "platform/storekit/StoreProductPage.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/ImageSource.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>

namespace {

std::string trimmed(std::string_view text) {
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

bool isSafeFileName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}

} // namespace

std::filesystem::path StoreProductPage::directory() {
    return NSBundle::mainBundle().resourcePath() / "Store";
}

bool StoreProductPage::isValidItemIdentifier(std::string_view identifier) {
    return !identifier.empty() && identifier.size() <= 20 &&
           std::all_of(identifier.begin(), identifier.end(),
                       [](unsigned char c) { return c >= '0' && c <= '9'; });
}

std::optional<StoreProductPage> StoreProductPage::load(std::string_view identifier) {
    if (!isValidItemIdentifier(identifier)) {
        return std::nullopt;
    }
    return loadFile(directory() / (std::string(identifier) + ".xml"), std::string(identifier));
}

std::optional<StoreProductPage> StoreProductPage::loadFile(const std::filesystem::path& path,
                                                           std::string identifier) {
    Result<std::string> contents = FileIO::readFile(path);
    if (!contents) {
        return std::nullopt;
    }
    return parse(*contents, path.parent_path(), std::move(identifier));
}

std::optional<StoreProductPage> StoreProductPage::parse(std::string_view contents,
                                                        const std::filesystem::path& folder,
                                                        std::string identifier) {
    pugi::xml_document document;
    if (!document.load_buffer(contents.data(), contents.size())) {
        return std::nullopt;
    }
    pugi::xml_node product = document.child("product");
    if (!product) {
        return std::nullopt;
    }
    StoreProductPage page;
    page.itemIdentifier = std::move(identifier);
    page.name = trimmed(product.child_value("name"));
    page.subtitle = trimmed(product.child_value("subtitle"));
    page.description = trimmed(product.child_value("description"));
    page.link = trimmed(product.child_value("link"));
    if (page.name.empty() || page.link.empty()) {
        return std::nullopt;
    }
    std::string icon = trimmed(product.child_value("icon"));
    if (isSafeFileName(icon)) {
        page.icon = ImageSource::load(folder / icon);
    }
    return page;
}
