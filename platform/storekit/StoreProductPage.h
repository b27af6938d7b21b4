#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ImageSource;

// One product page of the local store: resources/Store/<item id>.xml, with the product's name,
// subtitle, icon (a picture file beside it), description and store link.
//
//   <product>
//     <name>…</name> <subtitle>…</subtitle> <icon>file.svg</icon>
//     <description>…</description> <link>appstream://…</link>
//   </product>
//
// Reading decodes the icon too, so it is meant for a background thread.
struct StoreProductPage {
    std::string itemIdentifier;
    std::string name;
    std::string subtitle;
    std::string description;
    std::string link;
    std::shared_ptr<ImageSource> icon; // null when the page names none or it cannot be decoded

    // The folder of the pages: <resources>/Store.
    static std::filesystem::path directory();
    // Whether the id can name a page: decimal digits only, so that it never leaves the folder.
    static bool isValidItemIdentifier(std::string_view identifier);
    // The page of `identifier`; nothing when the id is not valid, the file is missing or
    // damaged, or it lacks a name or a link.
    static std::optional<StoreProductPage> load(std::string_view identifier);
    static std::optional<StoreProductPage> loadFile(const std::filesystem::path& path,
                                                    std::string identifier);
    // The page that `contents` describe, its icon looked up in `folder`.
    static std::optional<StoreProductPage>
    parse(std::string_view contents, const std::filesystem::path& folder, std::string identifier);
};
