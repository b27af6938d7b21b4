#pragma once

#include "platform/uikit/UIView.h"

#include <string>
#include <vector>

// A view that takes every touch and writes down each phase with the location in its own
// coordinates, e.g. "began 10,20".
class RecordingView : public UIView {
public:
    using UIView::UIView;

    void touchesBegan(const UITouchSet& touches) override { record("began", touches); }
    void touchesMoved(const UITouchSet& touches) override { record("moved", touches); }
    void touchesEnded(const UITouchSet& touches) override { record("ended", touches); }
    void touchesCancelled(const UITouchSet& touches) override { record("cancelled", touches); }

    std::vector<std::string> events;
    int lastTapCount = 0;

private:
    void record(const char* phase, const UITouchSet& touches) {
        for (auto& touch : touches) {
            CGPoint p = touch->locationInView(this);
            events.push_back(std::string(phase) + " " + std::to_string(int(std::lround(p.x))) +
                             "," + std::to_string(int(std::lround(p.y))));
            lastTapCount = touch->tapCount();
        }
    }
};
