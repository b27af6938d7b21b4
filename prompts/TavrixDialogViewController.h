#pragma once

#include "prompts/CompanionDialogViewController.h"

#include <cstdint>

// Offers the maker's exam-tickets app Tavrix to learners who do not have it, and opens its store
// sheet.
class TavrixDialogViewController final : public CompanionDialogViewController {
public:
    static constexpr const char* companionURL = "kovrel52.Tavrix://";
    static constexpr std::int64_t minimumCorrectCount = 40;
    static constexpr double minimumInterval = 345600;

    // Presents the dialog over the root navigation controller when its conditions hold.
    static bool showIfNeeded();

    TavrixDialogViewController();
};
