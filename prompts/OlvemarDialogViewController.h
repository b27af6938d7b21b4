#pragma once

#include "prompts/CompanionDialogViewController.h"

#include <cstdint>

// Offers the maker's traffic-rules handbook Olvemar to learners who do not have it, and opens its
// store sheet.
class OlvemarDialogViewController final : public CompanionDialogViewController {
public:
    static constexpr const char* companionURL = "kovrel52.Olvemar://";
    static constexpr std::int64_t minimumCorrectCount = 60;
    static constexpr double minimumInterval = 518400;

    // Presents the dialog over the root navigation controller when its conditions hold.
    static bool showIfNeeded();

    OlvemarDialogViewController();
};
