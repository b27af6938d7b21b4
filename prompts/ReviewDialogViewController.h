#pragma once

#include "prompts/DialogViewController.h"

#include <cstdint>
#include <string>

// Asks the learner to rate the application once they have answered many signs right.
class ReviewDialogViewController final : public DialogViewController {
public:
    static constexpr std::int64_t minimumCorrectCount = 100;
    static constexpr double minimumInterval = 172800; // two days since the first showing

    // Presents the dialog over the root navigation controller when its conditions hold.
    static bool showIfNeeded();
    // "130 вопросов пройдено" for 137: the count rounded down to tens.
    static std::string largeTitleForCorrectCount(std::int64_t correctCount);

    ReviewDialogViewController();

    void viewWillAppear(bool animated) override;
    void buttonTap(UIView* sender) override;
};
