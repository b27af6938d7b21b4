#pragma once

#include "platform/storekit/SKStoreProductViewController.h"

#include <functional>
#include <memory>

// Holds the two companion apps' store sheets, loads their pages once at launch, and, as their
// delegate, runs the follow-up a presenter left when a sheet is closed. Main thread only.
class AppStore final : public SKStoreProductViewControllerDelegate,
                       public std::enable_shared_from_this<AppStore> {
public:
    static std::shared_ptr<AppStore> shared();

    AppStore();

    const std::shared_ptr<SKStoreProductViewController> olvemarProductViewController;
    const std::shared_ptr<SKStoreProductViewController> tavrixProductViewController;
    // Set or cleared by each presenter just before it presents a sheet.
    std::function<void()> productPresentationCompletion;

    void loadProductPages();
    void productViewControllerDidFinish(SKStoreProductViewController& controller) override;
};
