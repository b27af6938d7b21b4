#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIColor.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

typedef struct _cairo cairo_t;
class ImageSource;

enum class UIImageRenderingMode { automatic, alwaysOriginal, alwaysTemplate };
inline constexpr UIImageRenderingMode UIImageRenderingModeAutomatic =
    UIImageRenderingMode::automatic;
inline constexpr UIImageRenderingMode UIImageRenderingModeAlwaysOriginal =
    UIImageRenderingMode::alwaysOriginal;
inline constexpr UIImageRenderingMode UIImageRenderingModeAlwaysTemplate =
    UIImageRenderingMode::alwaysTemplate;

// An immutable picture. Pictures of the asset catalogue are SVG (PNG accepted); symbols are
// the catalogue's Symbols/<name>.svg and draw as templates unless told otherwise.
class UIImage {
public:
    // resources/Assets/<name>.svg or .png; null when there is none or it cannot be decoded.
    // The same name gives the same image while it is in the recently used set.
    static std::shared_ptr<UIImage> imageNamed(std::string_view name);
    static std::shared_ptr<UIImage> systemImageNamed(std::string_view name);
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::filesystem::path& path);

    UIImage(std::shared_ptr<const ImageSource> source, UIImageRenderingMode mode, bool symbol);

    // In points.
    CGSize size() const;
    UIImageRenderingMode renderingMode() const { return mode_; }
    // A copy sharing the decoded picture.
    std::shared_ptr<UIImage> imageWithRenderingMode(UIImageRenderingMode mode) const;
    bool isSymbolImage() const { return symbol_; }
    // Whether the picture is drawn as a mask filled with the tint colour.
    bool drawsAsTemplate() const {
        return mode_ == UIImageRenderingMode::alwaysTemplate ||
               (mode_ == UIImageRenderingMode::automatic && symbol_);
    }

    // Stretched over `rect` in the user space of `cr`. A template image is filled with `tint`
    // (when given); other images ignore it.
    void drawInRect(cairo_t* cr, CGRect rect,
                    const std::optional<UIColorComponents>& tint = std::nullopt) const;

private:
    std::shared_ptr<const ImageSource> source_;
    UIImageRenderingMode mode_;
    bool symbol_;
};
