#pragma once

#include "platform/uikit/CGGeometry.h"

#include <string_view>

// The one place through which the app talks to the analytics service: activation with the
// launch profile, the font-size attribute and every named event. Main thread only.
class AppMetrics {
public:
    static AppMetrics& shared();

    // Activates the service with the build-time API key and reports the launch profile. A key
    // the service refuses stops the program. The overload takes another key (tests).
    void activateAnalytics();
    void activateAnalytics(std::string_view apiKey);

    void setFontSizeAttribute(CGFloat fontSize);

    void reportStartQuiz(std::string_view type);
    void reportMistake(std::string_view sign);
    void reportOpenRules(std::string_view target);
    void reportOpenTavrix(std::string_view target);
    void reportReview(std::string_view state);
    void reportTavrixTip(std::string_view state);
    void reportOlvemarTip(std::string_view state);
    void reportShowSettings();
    void reportTrashStats();

    // The common path of every event with a parameter: one entry, key → value.
    void reportEvent(std::string_view name, std::string_view key, std::string_view value);
};
