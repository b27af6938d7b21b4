#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIColor.h"

#include <functional>
#include <optional>
#include <string>

inline const std::string kCACornerCurveCircular = "circular";
inline const std::string kCACornerCurveContinuous = "continuous";

// The drawing properties of a view's backing layer. The view owns it; geometry, alpha and
// background stay on the view.
class CALayer {
public:
    CGFloat cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(CGFloat radius);
    const std::string& cornerCurve() const { return cornerCurve_; }
    void setCornerCurve(const std::string& curve); // kCACornerCurveCircular or ...Continuous
    bool hasContinuousCorners() const { return cornerCurve_ == kCACornerCurveContinuous; }
    CGFloat borderWidth() const { return borderWidth_; }
    void setBorderWidth(CGFloat width);
    const std::optional<UIColor>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<UIColor> color);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);

    // The owning view asks to be redrawn through this.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed() const {
        if (changed_) {
            changed_();
        }
    }

    CGFloat cornerRadius_ = 0;
    std::string cornerCurve_ = kCACornerCurveCircular;
    CGFloat borderWidth_ = 0;
    std::optional<UIColor> borderColor_;
    bool masksToBounds_ = false;
    std::function<void()> changed_;
};
