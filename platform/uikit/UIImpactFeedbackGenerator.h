#pragma once

#include <cstddef>
#include <vector>

enum class UIImpactFeedbackStyle { light, medium, heavy, soft, rigid };

// A desktop has no haptic device: an impact is only recorded, in a process-wide log that tests
// read.
class UIImpactFeedbackGenerator {
public:
    explicit UIImpactFeedbackGenerator(UIImpactFeedbackStyle style)
        : style_(style) {}

    void prepare() {}
    void impactOccurred();

    UIImpactFeedbackStyle style() const { return style_; }

    static std::size_t impactCount();
    static std::vector<UIImpactFeedbackStyle> recordedImpacts();
    static void resetRecordedImpacts();

private:
    UIImpactFeedbackStyle style_;
};
