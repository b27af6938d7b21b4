#pragma once

#include "platform/uikit/UIControl.h"

#include <memory>
#include <optional>

// An on/off control of the platform's fixed size. A tap flips it and sends ValueChanged;
// setting it from code sends nothing.
class UISwitch : public UIControl {
public:
    UISwitch();
    explicit UISwitch(CGRect frame);

    bool isOn() const { return on_; }
    void setOn(bool on) { setOn(on, false); }
    void setOn(bool on, bool animated);

    std::optional<UIColor> onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<UIColor> color);
    std::optional<UIColor> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<UIColor> color);

    // The track and the thumb, for drawing and tests.
    const std::shared_ptr<UIView>& trackView() const { return track_; }
    const std::shared_ptr<UIView>& thumbView() const { return thumb_; }

    static constexpr CGSize size{51, 31};

    CGSize intrinsicContentSize() const override { return size; }
    CGSize sizeThatFits(CGSize) const override { return size; }
    void layoutSubviews() override;

protected:
    void didTapInside() override;
    void stateDidChange() override;

private:
    void build();
    void updateAppearance(bool animated);

    bool on_ = false;
    std::optional<UIColor> onTint_;
    std::optional<UIColor> thumbTint_;
    std::shared_ptr<UIView> track_;
    std::shared_ptr<UIView> thumb_;
};
