// A window of the platform layer alone: a label and a square that turns from blue to green
// when tapped, and back. The end-to-end test clicks it under Xvfb and looks at the pixels.
// On exit it prints how many frames it drew and how often its loop woke up.

#include "platform/backend/SDLWindowBackend.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIView.h"

#include <cstdio>
#include <memory>

namespace {

const UIColor squareBlue = UIColor::colorWithRed(0, 0, 1);
const UIColor squareGreen = UIColor::colorWithRed(0, 0.8, 0);

class TapSquare final : public UIView {
public:
    using UIView::UIView;

    void touchesEnded(const UITouchSet& touches) override {
        // A tap counts only when the finger comes up over the square, as on a button.
        if (pointInside(touches.front()->locationInView(this))) {
            on_ = !on_;
            setBackgroundColor(on_ ? squareGreen : squareBlue);
        }
    }
    void touchesBegan(const UITouchSet&) override {}
    void touchesMoved(const UITouchSet&) override {}
    void touchesCancelled(const UITouchSet&) override {}

private:
    bool on_ = false;
};

} // namespace

int main() {
    std::string error;
    SDLWindowBackend::Options options;
    options.title = "Vored";
    auto backend = SDLWindowBackend::create(options, error);
    if (!backend) {
        std::fprintf(stderr, "vored_demo: %s\n", error.c_str());
        return 1;
    }

    CGSize size = backend->host().size();
    auto root = std::make_shared<UIView>(CGRect{CGPointZero, size});
    root->setBackgroundColor(UIColor::whiteColor());

    auto label = std::make_shared<UILabel>(CGRectMake(20, 40, size.width - 40, 40));
    label->setText("Нажмите на квадрат");
    label->setTextAlignment(NSTextAlignment::center);
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    root->addSubview(label);

    auto square = std::make_shared<TapSquare>(
        CGRectMake((size.width - 200) / 2, (size.height - 200) / 2, 200, 200));
    square->setAccessibilityIdentifier("square");
    square->setBackgroundColor(squareBlue);
    square->setAutoresizingMask(
        UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
        UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(square);

    backend->host().setRootView(root);
    backend->run();
    std::fprintf(stderr, "vored_demo: %llu frames, %llu wake-ups\n",
                 static_cast<unsigned long long>(backend->framesDrawn()),
                 static_cast<unsigned long long>(backend->wakeUps()));
    return 0;
}
