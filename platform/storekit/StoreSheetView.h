#pragma once

#include "platform/uikit/UIView.h"

#include <functional>
#include <memory>

class StoreActivityIndicatorView;
class UIButton;
class UIImageView;
class UILabel;
class UIScrollView;
struct StoreProductPage;

// The content of a product-page sheet: a header with "Готово", and below it the progress
// indicator, the page, or the note that the page could not be loaded.
class StoreSheetView final : public UIView {
public:
    static constexpr CGFloat headerHeight = 56;

    StoreSheetView();

    void setDoneAction(std::function<void()> action) { doneAction_ = std::move(action); }
    void showLoading();
    void showPage(std::shared_ptr<const StoreProductPage> page);
    void showFailure();
    // Enables "Загрузить" when the desktop can open the page's store link, else explains why not.
    void refreshStoreAvailability();

    void layoutSubviews() override;

private:
    void layoutPage(CGFloat width);
    void openStoreLink();

    std::function<void()> doneAction_;
    std::shared_ptr<const StoreProductPage> page_;

    std::shared_ptr<UIButton> doneButton_;
    std::shared_ptr<UIView> separator_;
    std::shared_ptr<StoreActivityIndicatorView> indicator_;
    std::shared_ptr<UILabel> loadingLabel_;
    std::shared_ptr<UILabel> failureTitle_;
    std::shared_ptr<UILabel> failureText_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> subtitleLabel_;
    std::shared_ptr<UIButton> getButton_;
    std::shared_ptr<UILabel> noteLabel_;
    std::shared_ptr<UIView> pageSeparator_;
    std::shared_ptr<UILabel> descriptionLabel_;
};
