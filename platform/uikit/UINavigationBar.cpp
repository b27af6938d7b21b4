#include "platform/uikit/UINavigationBar.h"

#include "platform/uikit/BarButtonView.h"
#include "platform/uikit/MenuOverlayView.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UILabel.h"

#include <algorithm>

namespace {

// The bar that shows a button: its superview. The buttons' handlers look it up when tapped
// rather than hold the bar, which a button may outlive.
std::shared_ptr<UINavigationBar> barOf(const UIView& button) {
    return std::dynamic_pointer_cast<UINavigationBar>(button.superview());
}

} // namespace

UINavigationBar::UINavigationBar()
    : backButton_(std::make_shared<BarButtonView>())
    , titleLabel_(std::make_shared<UILabel>())
    , band_(std::make_shared<UIView>())
    , largeTitleLabel_(std::make_shared<UILabel>())
    , separator_(std::make_shared<UIView>()) {
    setBackgroundColor(UIColor::systemBackgroundColor());
    setLayoutMargins(UIEdgeInsetsMake(0, 16, 0, 16));
    setInsetsLayoutMarginsFromSafeArea(false);
    backButton_->setShowsChevron(true);
    backButton_->setAccessibilityIdentifier("UINavigationBar.backButton");
    backButton_->setHidden(true);
    backButton_->onTap = [](BarButtonView& sender) {
        auto bar = barOf(sender);
        if (auto handler = bar ? bar->onBack : nullptr) {
            handler();
        }
    };
    titleLabel_->setFont(UIFont::systemFontOfSize(17, UIFontWeightSemibold));
    titleLabel_->setTextAlignment(NSTextAlignment::center);
    titleLabel_->setAccessibilityIdentifier("UINavigationBar.title");
    band_->setClipsToBounds(true);
    largeTitleLabel_->setFont(UIFont::systemFontOfSize(34, UIFontWeightBold));
    largeTitleLabel_->setAccessibilityIdentifier("UINavigationBar.largeTitle");
    band_->addSubview(largeTitleLabel_);
    separator_->setBackgroundColor(UIColor::separatorColor());
    addSubview(band_);
    addSubview(titleLabel_);
    addSubview(backButton_);
    addSubview(separator_);
}

UINavigationBar::~UINavigationBar() {
    for (auto& view : rightViews_) {
        view->onTap = nullptr;
    }
    for (auto& item : content_.rightItems) {
        item->setChangeHandler(nullptr);
    }
}

void UINavigationBar::setPrefersLargeTitles(bool prefers) {
    prefersLargeTitles_ = prefers;
    setNeedsLayout();
}

void UINavigationBar::setContent(Content content) {
    for (auto& item : content_.rightItems) {
        item->setChangeHandler(nullptr);
    }
    content_ = std::move(content);
    titleLabel_->setText(content_.title);
    largeTitleLabel_->setText(content_.title);
    backButton_->setHidden(!content_.backTitle.has_value());
    bandHeight_ = content_.largeTitle ? largeTitleHeight : 0;
    rebuildRightItems();
    setNeedsLayout();
}

void UINavigationBar::rebuildRightItems() {
    for (auto& view : rightViews_) {
        view->onTap = nullptr;
        view->removeFromSuperview();
    }
    rightViews_.clear();
    for (std::size_t i = 0; i < content_.rightItems.size(); ++i) {
        auto& item = content_.rightItems[i];
        auto view = std::make_shared<BarButtonView>();
        view->setTitle(item->title(), item->style() == UIBarButtonItemStyle::done);
        view->setImage(item->image());
        view->setEnabled(item->isEnabled());
        view->setAccessibilityIdentifier(item->accessibilityIdentifier());
        view->onTap = [i](BarButtonView& sender) {
            if (auto bar = barOf(sender)) {
                bar->itemTapped(i);
            }
        };
        // The item's image or title may change while it is shown (a favourite toggled).
        std::weak_ptr<BarButtonView> weakView = view;
        UIBarButtonItem* raw = item.get();
        item->setChangeHandler([weakView, raw] {
            if (auto shown = weakView.lock()) {
                shown->setTitle(raw->title(), raw->style() == UIBarButtonItemStyle::done);
                shown->setImage(raw->image());
                shown->setEnabled(raw->isEnabled());
                shown->setAccessibilityIdentifier(raw->accessibilityIdentifier());
                if (auto bar = barOf(*shown)) {
                    bar->setNeedsLayout();
                }
            }
        });
        rightViews_.push_back(view);
        addSubview(view);
    }
}

void UINavigationBar::itemTapped(std::size_t index) {
    if (index >= content_.rightItems.size()) {
        return;
    }
    auto item = content_.rightItems[index];
    if (!item->isEnabled()) {
        return;
    }
    if (item->performAction()) {
        return;
    }
    if (item->menu() && index < rightViews_.size()) {
        openMenu_ = MenuOverlayView::show(item->menu(), *rightViews_[index]);
    }
}

void UINavigationBar::setLargeTitleVisibleHeight(CGFloat height) {
    height = content_.largeTitle ? std::clamp<CGFloat>(height, 0, largeTitleHeight) : 0;
    if (height == bandHeight_) {
        return;
    }
    bandHeight_ = height;
    setNeedsLayout();
}

CGFloat UINavigationBar::contentHeight() const {
    return compactHeight + bandHeight_;
}

std::string UINavigationBar::displayedBackTitle() const {
    if (backButton_->isHidden() || backButton_->titleLabel()->isHidden()) {
        return {};
    }
    return backButton_->titleLabel()->text();
}

void UINavigationBar::updateBackTitle(CGFloat maximumWidth) {
    using Mode = UINavigationItem::BackButtonDisplayMode;
    if (!content_.backTitle) {
        return;
    }
    std::string generic = UINavigationItem::genericBackButtonTitle;
    std::string title = content_.backTitle->empty() ? generic : *content_.backTitle;
    // The title as given while it fits; then the generic title; the default mode finally
    // shows the chevron alone.
    auto fits = [&](const std::string& text) {
        backButton_->setTitle(text);
        return backButton_->titleWidth() <= maximumWidth;
    };
    switch (content_.backMode) {
    case Mode::minimal:
        backButton_->setTitle({});
        break;
    case Mode::generic:
        if (!fits(title)) {
            backButton_->setTitle(generic);
        }
        break;
    case Mode::defaultMode:
        if (!fits(title) && !fits(generic)) {
            backButton_->setTitle({});
        }
        break;
    }
}

void UINavigationBar::layoutSubviews() {
    CGRect b = bounds();
    UIEdgeInsets safe = safeAreaInsets();
    UIEdgeInsets margins = layoutMargins();
    CGFloat top = safe.top;
    CGFloat left = safe.left + margins.left;
    CGFloat right = b.size.width - safe.right - margins.right;
    CGFloat available = std::max<CGFloat>(0, right - left);

    // Right items, the first outermost.
    CGFloat x = right;
    for (auto& view : rightViews_) {
        CGFloat width = view->intrinsicContentSize().width;
        x -= width;
        view->setFrame(CGRectMake(x, top, width, compactHeight));
        x -= itemSpacing;
    }
    CGFloat rightEdge = rightViews_.empty() ? right : x + itemSpacing;

    CGFloat backRight = left;
    if (!backButton_->isHidden()) {
        // The back title may use what the centred title leaves free on the left.
        CGFloat titleWidth = std::ceil(titleLabel_->intrinsicContentSize().width);
        CGFloat besideTitle = (b.size.width - titleWidth) / 2 - (left - 8) -
                              BarButtonView::chevronWidth - 4 - itemSpacing;
        updateBackTitle(std::max(available / 3, besideTitle));
        CGFloat width = backButton_->intrinsicContentSize().width;
        // The chevron sits a little outside the margin, as on the phone.
        CGFloat backX = std::max<CGFloat>(safe.left, left - 8);
        backButton_->setFrame(CGRectMake(backX, top, width, compactHeight));
        backRight = backX + width;
    }

    // The title is centred in the bar while it fits between the buttons.
    CGFloat side = std::max(backRight - 0, b.size.width - rightEdge);
    CGFloat titleWidth =
        std::min(std::ceil(titleLabel_->intrinsicContentSize().width), b.size.width - 2 * side - 8);
    titleWidth = std::max<CGFloat>(0, titleWidth);
    titleLabel_->setFrame(
        CGRectMake((b.size.width - titleWidth) / 2, top, titleWidth, compactHeight));
    // With large titles, the small title shows only once the band has scrolled away.
    titleLabel_->setAlpha(content_.largeTitle && bandHeight_ > 8 ? 0 : 1);

    band_->setHidden(!content_.largeTitle);
    band_->setFrame(CGRectMake(0, top + compactHeight, b.size.width, bandHeight_));
    largeTitleLabel_->setFrame(
        CGRectMake(left, bandHeight_ - largeTitleHeight, available, largeTitleHeight - 8));

    CGFloat pixel = 1 / std::max<CGFloat>(1, traitCollection().displayScale);
    separator_->setFrame(CGRectMake(0, b.size.height - pixel, b.size.width, pixel));
    separator_->setHidden(content_.largeTitle && bandHeight_ >= largeTitleHeight);
}
