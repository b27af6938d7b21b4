#pragma once

#include "platform/storekit/SKStoreProductParameters.h"
#include "platform/storekit/SKStoreProductViewControllerDelegate.h"
#include "platform/uikit/UIViewController.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class StoreSheetView;
struct StoreProductPage;

// A product page of the store, shown as a page sheet. The page comes from the application's
// resources (StoreProductPage), read and decoded off the main thread: until it is there the
// sheet shows a progress indicator, then the page, or a short "could not load" note when the id
// is unknown or the page is damaged. "Готово", Escape and a swipe down close the sheet, which
// dismisses itself and then tells its delegate, once per showing. The same sheet may be shown
// again; it keeps its page.
class SKStoreProductViewController : public UIViewController {
public:
    enum class State { empty, loading, loaded, failed };

    SKStoreProductViewController();
    ~SKStoreProductViewController() override;

    std::weak_ptr<SKStoreProductViewControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<SKStoreProductViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Starts loading the page named by SKStoreProductParameterITunesItemIdentifier. The
    // completion (may be empty) runs on the main thread with whether the page loaded. A later
    // load replaces an earlier one that has not finished; the earlier completion then gets false.
    void loadProductWithParameters(std::map<std::string, std::string> parameters,
                                   std::function<void(bool loaded)> completion = nullptr);
    State state() const { return state_; }
    const std::map<std::string, std::string>& parameters() const { return parameters_; }

    // What "Готово" and Escape do: dismisses the sheet, animated, when it is shown.
    void finish();

    // Blocks until every page being read has been handed to the main queue (tests).
    static void waitForBackgroundLoads();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool pressesBegan(const UIPress& press) override;

private:
    void pageArrived(std::uint64_t generation, std::optional<StoreProductPage> page);
    void updateView();

    std::weak_ptr<SKStoreProductViewControllerDelegate> delegate_;
    std::map<std::string, std::string> parameters_;
    State state_ = State::empty;
    std::uint64_t generation_ = 0;
    std::function<void(bool)> completion_;
    std::shared_ptr<const StoreProductPage> page_;
    std::shared_ptr<StoreSheetView> sheetView_;
    bool showing_ = false; // between appearing and the delegate's call for that showing
};
