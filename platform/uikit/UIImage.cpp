#include "platform/uikit/UIImage.h"

#include "platform/uikit/AssetCatalog.h"
#include "platform/uikit/ImageSource.h"

#include <list>
#include <string>
#include <utility>

namespace {

// Recently used named images, so that table cells asking for the same picture again do not
// decode it again. Views keep what they show alive on their own.
class NamedImageCache {
public:
    std::shared_ptr<UIImage> find(const std::string& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                entries_.splice(entries_.begin(), entries_, it);
                return entries_.front().second;
            }
        }
        return nullptr;
    }
    void insert(std::string key, std::shared_ptr<UIImage> image) {
        entries_.emplace_front(std::move(key), std::move(image));
        if (entries_.size() > kCapacity) {
            entries_.pop_back();
        }
    }

private:
    static constexpr std::size_t kCapacity = 48;
    std::list<std::pair<std::string, std::shared_ptr<UIImage>>> entries_;
};

NamedImageCache& namedCache() {
    static NamedImageCache cache;
    return cache;
}

std::shared_ptr<UIImage> loadCached(const std::optional<std::filesystem::path>& path, bool symbol) {
    if (!path) {
        return nullptr;
    }
    std::string key = (symbol ? "symbol:" : "image:") + path->string();
    if (auto image = namedCache().find(key)) {
        return image;
    }
    auto source = ImageSource::load(*path);
    if (!source) {
        return nullptr;
    }
    auto image =
        std::make_shared<UIImage>(std::move(source), UIImageRenderingMode::automatic, symbol);
    namedCache().insert(std::move(key), image);
    return image;
}

} // namespace

UIImage::UIImage(std::shared_ptr<const ImageSource> source, UIImageRenderingMode mode, bool symbol)
    : source_(std::move(source))
    , mode_(mode)
    , symbol_(symbol) {
}

std::shared_ptr<UIImage> UIImage::imageNamed(std::string_view name) {
    return loadCached(AssetCatalog::imagePath(name), false);
}

std::shared_ptr<UIImage> UIImage::systemImageNamed(std::string_view name) {
    return loadCached(AssetCatalog::symbolPath(name), true);
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::filesystem::path& path) {
    auto source = ImageSource::load(path);
    if (!source) {
        return nullptr;
    }
    return std::make_shared<UIImage>(std::move(source), UIImageRenderingMode::automatic, false);
}

CGSize UIImage::size() const {
    return source_->size();
}

std::shared_ptr<UIImage> UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const {
    return std::make_shared<UIImage>(source_, mode, symbol_);
}

void UIImage::drawInRect(cairo_t* cr, CGRect rect,
                         const std::optional<UIColorComponents>& tint) const {
    if (drawsAsTemplate() && tint) {
        double rgba[4] = {tint->red, tint->green, tint->blue, tint->alpha};
        source_->draw(cr, rect, rgba);
    } else {
        source_->draw(cr, rect, nullptr);
    }
}
