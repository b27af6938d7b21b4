#pragma once

#include <memory>
#include <string_view>

class UIWindowScene;

// Asks the user to review the application. On a desktop reviews are written in the software
// centre, so the request opens the application's own store link (resources/Store/
// Application.xml) when the desktop can open it, at most `maximumRequests` times in any
// `window` seconds, as the platform limits it. Otherwise, or without a scene, it does nothing,
// as the platform may. The moments of the requests are kept in the standard user defaults under
// `requestDatesKey`.
class SKStoreReviewController {
public:
    static constexpr int maximumRequests = 3;
    static constexpr double window = 365 * 24 * 60 * 60;
    static constexpr std::string_view requestDatesKey = "SKStoreReviewRequestDates";

    static void requestReviewInScene(const std::shared_ptr<UIWindowScene>& scene);
};
