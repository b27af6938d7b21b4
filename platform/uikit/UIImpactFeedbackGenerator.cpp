#include "platform/uikit/UIImpactFeedbackGenerator.h"

#include <mutex>

namespace {

std::mutex mutex;
std::vector<UIImpactFeedbackStyle>& impacts() {
    static std::vector<UIImpactFeedbackStyle> log;
    return log;
}

} // namespace

void UIImpactFeedbackGenerator::impactOccurred() {
    std::lock_guard lock(mutex);
    impacts().push_back(style_);
}

std::size_t UIImpactFeedbackGenerator::impactCount() {
    std::lock_guard lock(mutex);
    return impacts().size();
}

std::vector<UIImpactFeedbackStyle> UIImpactFeedbackGenerator::recordedImpacts() {
    std::lock_guard lock(mutex);
    return impacts();
}

void UIImpactFeedbackGenerator::resetRecordedImpacts() {
    std::lock_guard lock(mutex);
    impacts().clear();
}
