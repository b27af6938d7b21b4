#include "quiz/QuestionFontSize.h"

#include "catalogue/AppSettings.h"

#include <algorithm>
#include <cmath>

CGFloat questionFontSizeFor(double storedSize) {
    if (std::isnan(storedSize)) {
        return 17;
    }
    return std::clamp<CGFloat>(CGFloat(storedSize), kSmallestQuestionFontSize,
                               kLargestQuestionFontSize);
}

CGFloat questionFontSize() {
    return questionFontSizeFor(AppSettings::shared().fontSize());
}
