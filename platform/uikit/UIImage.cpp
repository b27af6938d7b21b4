#include "platform/uikit/UIImage.h"

#include "platform/uikit/AssetCatalog.h"
#include "platform/uikit/ImageSource.h"

#include <iterator>
#include <list>
#include <string>
#include <utility>

namespace {

// Recently used named images, so that table cells asking for the same picture again do not
// decode it again. Views keep what they show alive on their own; what the cache keeps beyond
// that is bounded in count and in the bytes of its rasters, so that a run through many large
// pictures (a quiz's signs) does not keep them all.
class NamedImageCache {
public:
    std::shared_ptr<UIImage> find(const std::string& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->key == key) {
                entries_.splice(entries_.begin(), entries_, it);
                return entries_.front().image;
            }
        }
        return nullptr;
    }
    void insert(std::string key, std::shared_ptr<UIImage> image,
                std::shared_ptr<const ImageSource> source) {
        entries_.push_front({std::move(key), std::move(image), std::move(source)});
        while (entries_.size() > kCapacity) {
            entries_.pop_back();
        }
        // Rasters are made when drawn, so the older entries are weighed now.
        std::size_t bytes = 0;
        for (auto it = std::next(entries_.begin()); it != entries_.end(); ++it) {
            bytes += it->source->cachedRasterBytes();
            if (bytes > kRasterBudget) {
                entries_.erase(it, entries_.end());
                break;
            }
        }
    }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<UIImage> image;
        std::shared_ptr<const ImageSource> source;
    };
    static constexpr std::size_t kCapacity = 48;
    static constexpr std::size_t kRasterBudget = 1 << 20;
    std::list<Entry> entries_;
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
    auto image = std::make_shared<UIImage>(source, UIImageRenderingMode::automatic, symbol);
    namedCache().insert(std::move(key), image, std::move(source));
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
