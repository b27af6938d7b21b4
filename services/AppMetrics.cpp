#include "services/AppMetrics.h"

#include "BuildConfig.h"
#include "catalogue/AppSettings.h"
#include "platform/analytics/Analytics.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/NSURL.h"
#include "platform/uikit/UIApplication.h"

#include <string>

namespace {

bool canOpen(std::string_view text) {
    auto url = NSURL::URLWithString(text);
    return url && UIApplication::sharedApplication()->canOpenURL(*url);
}

} // namespace

AppMetrics& AppMetrics::shared() {
    static AppMetrics metrics;
    return metrics;
}

void AppMetrics::activateAnalytics() {
    activateAnalytics(vored::config::analyticsApiKey);
}

void AppMetrics::activateAnalytics(std::string_view apiKey) {
    auto configuration = AnalyticsConfiguration::withAPIKey(apiKey);
    if (!configuration) {
        // The key itself stays out of the message.
        fatalError("The analytics service refused the API key");
    }
    Analytics& analytics = Analytics::shared();
    analytics.activate(*configuration);

    UserProfile profile;
    profile.apply({
        ProfileAttributeUpdate::customNumber("font_size", AppSettings::shared().fontSize()),
        ProfileAttributeUpdate::customBoolean("tavrix_installed", canOpen("kovrel52.Tavrix://")),
        ProfileAttributeUpdate::customBoolean("olvemar_installed", canOpen("kovrel52.Olvemar://")),
        ProfileAttributeUpdate::customBoolean("quillon_installed", canOpen("kovrel52.Quillon://")),
    });
    analytics.reportUserProfile(profile);
}

void AppMetrics::setFontSizeAttribute(CGFloat fontSize) {
    UserProfile profile;
    profile.apply(ProfileAttributeUpdate::customNumber("font_size", fontSize));
    Analytics::shared().reportUserProfile(profile);
}

void AppMetrics::reportStartQuiz(std::string_view type) {
    reportEvent("start_quiz", "type", type);
}

void AppMetrics::reportMistake(std::string_view sign) {
    reportEvent("mistake", "sign", sign);
}

// "terget" is misspelt on purpose: the reports sent so far carry this key and the analytics
// counts are kept under it; a corrected key would split them into two series.
void AppMetrics::reportOpenRules(std::string_view target) {
    reportEvent("open_rules", "terget", target);
}

void AppMetrics::reportOpenTavrix(std::string_view target) {
    reportEvent("open_tavrix", "terget", target);
}

void AppMetrics::reportReview(std::string_view state) {
    reportEvent("review", "state", state);
}

void AppMetrics::reportTavrixTip(std::string_view state) {
    reportEvent("tavrix_tip", "state", state);
}

void AppMetrics::reportOlvemarTip(std::string_view state) {
    reportEvent("olvemar_tip", "state", state);
}

void AppMetrics::reportShowSettings() {
    Analytics::shared().reportEvent("show_settings");
}

void AppMetrics::reportTrashStats() {
    Analytics::shared().reportEvent("trash_stats");
}

void AppMetrics::reportEvent(std::string_view name, std::string_view key, std::string_view value) {
    Analytics::shared().reportEvent(name, {{std::string(key), std::string(value)}});
}
