#include "platform/uikit/UIImpactFeedbackGenerator.h"

#include <gtest/gtest.h>

namespace {

TEST(UIImpactFeedbackGeneratorTest, RecordsImpactsWithTheirStyle) {
    UIImpactFeedbackGenerator::resetRecordedImpacts();
    UIImpactFeedbackGenerator(UIImpactFeedbackStyle::light).impactOccurred();
    UIImpactFeedbackGenerator(UIImpactFeedbackStyle::heavy).impactOccurred();
    EXPECT_EQ(UIImpactFeedbackGenerator::impactCount(), 2u);
    EXPECT_EQ(UIImpactFeedbackGenerator::recordedImpacts(),
              (std::vector<UIImpactFeedbackStyle>{UIImpactFeedbackStyle::light,
                                                  UIImpactFeedbackStyle::heavy}));
}

} // namespace
