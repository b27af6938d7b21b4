#include "platform/storekit/SKStoreProductViewController.h"

#include "platform/foundation/BackgroundQueue.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/storekit/StoreProductPage.h"
#include "platform/storekit/StoreSheetView.h"

SKStoreProductViewController::SKStoreProductViewController() {
    setModalPresentationStyle(UIModalPresentationStyle::pageSheet);
}

SKStoreProductViewController::~SKStoreProductViewController() = default;

void SKStoreProductViewController::loadProductWithParameters(
    std::map<std::string, std::string> parameters, std::function<void(bool loaded)> completion) {
    if (completion_) {
        auto replaced = std::move(completion_);
        completion_ = nullptr;
        replaced(false);
    }
    parameters_ = std::move(parameters);
    completion_ = std::move(completion);
    state_ = State::loading;
    page_.reset();
    updateView();

    std::string identifier;
    if (auto found = parameters_.find(std::string(SKStoreProductParameterITunesItemIdentifier));
        found != parameters_.end()) {
        identifier = found->second;
    }
    std::uint64_t generation = ++generation_;
    std::weak_ptr<SKStoreProductViewController> weakSelf =
        std::static_pointer_cast<SKStoreProductViewController>(sharedFromThis());
    BackgroundQueue::shared().async([weakSelf, generation, identifier = std::move(identifier)] {
        auto page = StoreProductPage::load(identifier);
        DispatchQueue::main().async([weakSelf, generation, page = std::move(page)]() mutable {
            if (auto self = weakSelf.lock()) {
                self->pageArrived(generation, std::move(page));
            }
        });
    });
}

void SKStoreProductViewController::pageArrived(std::uint64_t generation,
                                               std::optional<StoreProductPage> page) {
    if (generation != generation_) {
        return;
    }
    bool loaded = page.has_value();
    state_ = loaded ? State::loaded : State::failed;
    if (loaded) {
        page_ = std::make_shared<const StoreProductPage>(std::move(*page));
    }
    updateView();
    if (auto completion = std::move(completion_)) {
        completion_ = nullptr;
        completion(loaded);
    }
}

void SKStoreProductViewController::waitForBackgroundLoads() {
    BackgroundQueue::shared().waitUntilIdle();
}

void SKStoreProductViewController::loadView() {
    sheetView_ = std::make_shared<StoreSheetView>();
    std::weak_ptr<SKStoreProductViewController> weakSelf =
        std::static_pointer_cast<SKStoreProductViewController>(sharedFromThis());
    sheetView_->setDoneAction([weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->finish();
        }
    });
    setView(sheetView_);
    updateView();
}

void SKStoreProductViewController::updateView() {
    if (!sheetView_) {
        return;
    }
    switch (state_) {
    case State::empty:
    case State::loading:
        sheetView_->showLoading();
        break;
    case State::loaded:
        sheetView_->showPage(page_);
        break;
    case State::failed:
        sheetView_->showFailure();
        break;
    }
}

void SKStoreProductViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (isBeingPresented()) {
        showing_ = true;
    }
    // The desktop may have gained or lost a store program since the last showing.
    if (sheetView_) {
        sheetView_->refreshStoreAvailability();
    }
}

void SKStoreProductViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (!showing_ || !isBeingDismissed()) {
        return;
    }
    showing_ = false;
    // After the dismissal has ended, so that the presenter is free to present again.
    auto self = std::static_pointer_cast<SKStoreProductViewController>(sharedFromThis());
    DispatchQueue::main().async([self] {
        if (auto delegate = self->delegate_.lock()) {
            delegate->productViewControllerDidFinish(*self);
        }
    });
}

void SKStoreProductViewController::finish() {
    if (presentingViewController() && !isBeingDismissed() && !isBeingPresented()) {
        dismissViewControllerAnimated(true);
    }
}

bool SKStoreProductViewController::pressesBegan(const UIPress& press) {
    if (press.key == UIKeyInputEscape && presentingViewController() && !isBeingDismissed()) {
        finish();
        return true;
    }
    return UIViewController::pressesBegan(press);
}
