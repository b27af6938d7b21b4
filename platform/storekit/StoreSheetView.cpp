#include "platform/storekit/StoreSheetView.h"

#include "platform/foundation/NSURL.h"
#include "platform/foundation/URLOpener.h"
#include "platform/storekit/StoreActivityIndicatorView.h"
#include "platform/storekit/StoreProductPage.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat margin = 20;
constexpr CGFloat iconSide = 100;
constexpr CGFloat maximumPageWidth = 640;

std::shared_ptr<UILabel> makeLabel(const UIFont& font, const UIColor& color, int lines) {
    auto label = std::make_shared<UILabel>();
    label->setFont(font);
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    return label;
}

CGFloat heightOf(const UILabel& label, CGFloat width) {
    return std::ceil(label.sizeThatFits({width, 1e6}).height);
}

} // namespace

StoreSheetView::StoreSheetView() {
    setBackgroundColor(UIColor::systemBackgroundColor());

    doneButton_ = UIButton::buttonWithType(UIButtonType::system);
    doneButton_->setTitle("Готово", UIControlStateNormal);
    doneButton_->titleLabel()->setFont(UIFont::systemFontOfSize(17, UIFontWeightSemibold));
    doneButton_->setAccessibilityIdentifier("storeDoneButton");
    doneButton_->addTarget(
        std::weak_ptr<void>(),
        [this](UIControl&) {
            if (doneAction_) {
                doneAction_();
            }
        },
        UIControlEventTouchUpInside);
    addSubview(doneButton_);

    separator_ = std::make_shared<UIView>();
    separator_->setBackgroundColor(UIColor::separatorColor());
    addSubview(separator_);

    indicator_ = std::make_shared<StoreActivityIndicatorView>();
    addSubview(indicator_);
    loadingLabel_ = makeLabel(UIFont::systemFontOfSize(15), UIColor::secondaryLabelColor(), 1);
    loadingLabel_->setText("Загрузка…");
    loadingLabel_->setTextAlignment(NSTextAlignment::center);
    addSubview(loadingLabel_);

    failureTitle_ =
        makeLabel(UIFont::systemFontOfSize(20, UIFontWeightSemibold), UIColor::labelColor(), 0);
    failureTitle_->setText("Не удалось загрузить страницу");
    failureTitle_->setTextAlignment(NSTextAlignment::center);
    addSubview(failureTitle_);
    failureText_ = makeLabel(UIFont::systemFontOfSize(15), UIColor::secondaryLabelColor(), 0);
    failureText_->setText("Страница этого приложения сейчас недоступна.");
    failureText_->setTextAlignment(NSTextAlignment::center);
    addSubview(failureText_);

    scrollView_ = std::make_shared<UIScrollView>();
    scrollView_->setAlwaysBounceVertical(true);
    addSubview(scrollView_);

    iconView_ = std::make_shared<UIImageView>();
    iconView_->setContentMode(UIViewContentMode::scaleAspectFit);
    iconView_->setClipsToBounds(true);
    iconView_->layer().setCornerRadius(22);
    scrollView_->addSubview(iconView_);
    nameLabel_ =
        makeLabel(UIFont::systemFontOfSize(22, UIFontWeightBold), UIColor::labelColor(), 2);
    scrollView_->addSubview(nameLabel_);
    subtitleLabel_ = makeLabel(UIFont::systemFontOfSize(15), UIColor::secondaryLabelColor(), 0);
    scrollView_->addSubview(subtitleLabel_);

    getButton_ = UIButton::buttonWithType(UIButtonType::custom);
    getButton_->setTitle("Загрузить", UIControlStateNormal);
    getButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    getButton_->titleLabel()->setFont(UIFont::systemFontOfSize(15, UIFontWeightBold));
    getButton_->setBackgroundColor(UIColor::systemBlueColor());
    getButton_->setAccessibilityIdentifier("storeGetButton");
    getButton_->addTarget(
        std::weak_ptr<void>(), [this](UIControl&) { openStoreLink(); },
        UIControlEventTouchUpInside);
    scrollView_->addSubview(getButton_);

    noteLabel_ = makeLabel(UIFont::systemFontOfSize(13), UIColor::secondaryLabelColor(), 0);
    noteLabel_->setText("Чтобы загрузить приложение, установите центр приложений: на этом "
                        "компьютере нечем открыть магазин.");
    scrollView_->addSubview(noteLabel_);

    pageSeparator_ = std::make_shared<UIView>();
    pageSeparator_->setBackgroundColor(UIColor::separatorColor());
    scrollView_->addSubview(pageSeparator_);
    descriptionLabel_ = makeLabel(UIFont::systemFontOfSize(16), UIColor::labelColor(), 0);
    scrollView_->addSubview(descriptionLabel_);

    showLoading();
}

void StoreSheetView::showLoading() {
    page_.reset();
    indicator_->setHidden(false);
    loadingLabel_->setHidden(false);
    failureTitle_->setHidden(true);
    failureText_->setHidden(true);
    scrollView_->setHidden(true);
    setNeedsLayout();
}

void StoreSheetView::showFailure() {
    page_.reset();
    indicator_->setHidden(true);
    loadingLabel_->setHidden(true);
    failureTitle_->setHidden(false);
    failureText_->setHidden(false);
    scrollView_->setHidden(true);
    setNeedsLayout();
}

void StoreSheetView::showPage(std::shared_ptr<const StoreProductPage> page) {
    if (!page) {
        showFailure();
        return;
    }
    page_ = std::move(page);
    indicator_->setHidden(true);
    loadingLabel_->setHidden(true);
    failureTitle_->setHidden(true);
    failureText_->setHidden(true);
    scrollView_->setHidden(false);
    iconView_->setImage(page_->icon ? std::make_shared<UIImage>(
                                          page_->icon, UIImageRenderingMode::alwaysOriginal, false)
                                    : nullptr);
    iconView_->setBackgroundColor(page_->icon ? std::nullopt
                                              : std::optional(UIColor::systemGray5Color()));
    nameLabel_->setText(page_->name);
    subtitleLabel_->setText(page_->subtitle);
    descriptionLabel_->setText(page_->description);
    scrollView_->setContentOffset({0, 0});
    refreshStoreAvailability();
}

void StoreSheetView::refreshStoreAvailability() {
    if (!page_) {
        return;
    }
    auto url = NSURL::URLWithString(page_->link);
    bool available = url && URLOpener::shared().canOpenURL(*url);
    getButton_->setEnabled(available);
    getButton_->setBackgroundColor(available ? UIColor::systemBlueColor()
                                             : UIColor::systemGrayColor());
    noteLabel_->setHidden(available);
    setNeedsLayout();
}

void StoreSheetView::openStoreLink() {
    if (!page_) {
        return;
    }
    if (auto url = NSURL::URLWithString(page_->link)) {
        UIApplication::sharedApplication()->openURL(*url);
    }
}

void StoreSheetView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect b = bounds();
    const CGFloat width = b.size.width;
    CGSize done = doneButton_->sizeThatFits({width, headerHeight});
    doneButton_->setFrame(CGRectMake(width - 16 - done.width, (headerHeight - done.height) / 2,
                                     done.width, done.height));
    separator_->setFrame(CGRectMake(0, headerHeight, width, 1.0 / traitCollection().displayScale));

    const CGFloat bodyTop = headerHeight;
    const CGFloat bodyHeight = std::max<CGFloat>(0, b.size.height - bodyTop);
    const CGFloat middle = bodyTop + bodyHeight * 0.4;
    const CGFloat side = StoreActivityIndicatorView::side;
    indicator_->setFrame(CGRectMake((width - side) / 2, middle - side, side, side));
    loadingLabel_->setFrame(CGRectMake(margin, middle + 12, width - 2 * margin, 22));

    CGFloat textWidth = std::max<CGFloat>(0, std::min(width - 2 * margin, 420.0));
    CGFloat titleHeight = heightOf(*failureTitle_, textWidth);
    CGFloat textHeight = heightOf(*failureText_, textWidth);
    CGFloat top = middle - titleHeight;
    failureTitle_->setFrame(CGRectMake((width - textWidth) / 2, top, textWidth, titleHeight));
    failureText_->setFrame(
        CGRectMake((width - textWidth) / 2, top + titleHeight + 8, textWidth, textHeight));

    scrollView_->setFrame(CGRectMake(0, bodyTop + 1, width, std::max<CGFloat>(0, bodyHeight - 1)));
    layoutPage(width);
}

void StoreSheetView::layoutPage(CGFloat width) {
    CGFloat pageWidth = std::min(width - 2 * margin, maximumPageWidth);
    if (pageWidth <= 0) {
        return;
    }
    CGFloat left = std::floor((width - pageWidth) / 2);
    CGFloat y = 20;
    iconView_->setFrame(CGRectMake(left, y, iconSide, iconSide));
    CGFloat textLeft = left + iconSide + 16;
    CGFloat textWidth = std::max<CGFloat>(0, left + pageWidth - textLeft);
    CGFloat nameHeight = heightOf(*nameLabel_, textWidth);
    nameLabel_->setFrame(CGRectMake(textLeft, y, textWidth, nameHeight));
    CGFloat subtitleHeight = heightOf(*subtitleLabel_, textWidth);
    subtitleLabel_->setFrame(CGRectMake(textLeft, y + nameHeight + 2, textWidth, subtitleHeight));
    CGSize title = getButton_->titleLabel()->sizeThatFits({textWidth, 30});
    CGFloat buttonWidth = std::min(textWidth, std::ceil(title.width) + 36);
    // The button sits at the icon's foot unless the texts above need the room.
    CGFloat buttonTop = std::max(y + iconSide - 30, y + nameHeight + 2 + subtitleHeight + 10);
    getButton_->setFrame(CGRectMake(textLeft, buttonTop, buttonWidth, 30));
    getButton_->layer().setCornerRadius(15);
    y = std::max(y + iconSide, buttonTop + 30) + 12;
    if (!noteLabel_->isHidden()) {
        CGFloat noteHeight = heightOf(*noteLabel_, pageWidth);
        noteLabel_->setFrame(CGRectMake(left, y, pageWidth, noteHeight));
        y += noteHeight + 8;
    }
    y += 8;
    pageSeparator_->setFrame(CGRectMake(left, y, pageWidth, 1.0 / traitCollection().displayScale));
    y += 16;
    CGFloat descriptionHeight = heightOf(*descriptionLabel_, pageWidth);
    descriptionLabel_->setFrame(CGRectMake(left, y, pageWidth, descriptionHeight));
    y += descriptionHeight + 32;
    scrollView_->setContentSize({width, y});
}
