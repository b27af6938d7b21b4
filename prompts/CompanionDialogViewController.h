#pragma once

#include "prompts/DialogViewController.h"

#include <cstdint>
#include <memory>
#include <string_view>

class AppDialogs;
class AppMetrics;
class AppStore;
class NSDate;
class SKStoreProductViewController;

// A dialog that offers one of the maker's companion apps to learners who do not have it and
// opens its store sheet. The two companions differ only in what `Companion` holds.
class CompanionDialogViewController : public DialogViewController {
public:
    struct Companion {
        const char* url;
        const char* mascot;
        const char* largeTitle;
        const char* text;
        const char* buttonTitle;
        const char* backButtonTitle;
        std::int64_t minimumCorrectCount;
        double minimumInterval;
        NSDate (AppDialogs::*date)() const;
        void (AppDialogs::*setDate)(NSDate);
        void (AppMetrics::*reportTip)(std::string_view);
        const std::shared_ptr<SKStoreProductViewController> AppStore::*productViewController;
    };

    void viewWillAppear(bool animated) override;
    void buttonTap(UIView* sender) override;

protected:
    explicit CompanionDialogViewController(const Companion& companion);

    // Whether the companion is not installed, the learner has enough right answers and the
    // interval since the last showing has passed.
    static bool isDue(const Companion& companion);
    // Presents the dialog in its own navigation controller over the root navigation controller.
    static void present(std::shared_ptr<CompanionDialogViewController> dialog);

private:
    const Companion& companion_;
};
