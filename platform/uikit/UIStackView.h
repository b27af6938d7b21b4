#pragma once

#include "platform/uikit/UIView.h"

#include <memory>
#include <utility>
#include <vector>

class UILayoutGuide;

enum class UIStackViewDistribution {
    fill,
    fillEqually,
    fillProportionally,
    equalSpacing,
    equalCentering
};

enum class UIStackViewAlignment {
    fill,
    leading, // top for a horizontal stack
    firstBaseline,
    center,
    trailing, // bottom for a horizontal stack
    lastBaseline,
};

// Arranges its arranged subviews in a row or column by generating constraints. Hidden arranged
// views take no room, and neither does the spacing next to them.
class UIStackView : public UIView {
public:
    UIStackView();
    ~UIStackView() override;

    const std::vector<std::shared_ptr<UIView>>& arrangedSubviews() const { return arranged_; }
    void addArrangedSubview(const std::shared_ptr<UIView>& view);
    void insertArrangedSubview(const std::shared_ptr<UIView>& view, std::size_t index);
    // The view stays a subview, as on the platform; remove it from its superview to drop it.
    void removeArrangedSubview(const std::shared_ptr<UIView>& view);

    UILayoutConstraintAxis axis() const { return axis_; }
    void setAxis(UILayoutConstraintAxis axis);
    CGFloat spacing() const { return spacing_; }
    void setSpacing(CGFloat spacing);
    UIStackViewAlignment alignment() const { return alignment_; }
    void setAlignment(UIStackViewAlignment alignment);
    UIStackViewDistribution distribution() const { return distribution_; }
    void setDistribution(UIStackViewDistribution distribution);
    // The space after one arranged view instead of `spacing`.
    void setCustomSpacing(CGFloat spacing, const std::shared_ptr<UIView>& afterView);
    CGFloat customSpacingAfterView(const std::shared_ptr<UIView>& view) const;
    bool isLayoutMarginsRelativeArrangement() const { return marginsRelative_; }
    void setLayoutMarginsRelativeArrangement(bool relative);

    // Stands for "no custom spacing" when read back.
    static constexpr CGFloat UIStackViewSpacingUseDefault = 3.4028234663852886e38;

protected:
    void willRemoveSubview(UIView& subview) override;
    void subviewVisibilityDidChange(UIView& subview) override;

private:
    struct Constraints;
    void rebuild();
    void chain(Constraints& c, const std::vector<UIView*>& visible);
    void distribute(Constraints& c, const std::vector<UIView*>& visible) const;
    void align(Constraints& c, const std::vector<UIView*>& visible);

    std::vector<std::shared_ptr<UIView>> arranged_;
    std::vector<std::pair<const UIView*, CGFloat>> customSpacing_;
    std::vector<std::shared_ptr<NSLayoutConstraint>> generated_;
    std::vector<std::shared_ptr<UILayoutGuide>> spacers_;
    UILayoutConstraintAxis axis_ = UILayoutConstraintAxis::horizontal;
    CGFloat spacing_ = 0;
    UIStackViewAlignment alignment_ = UIStackViewAlignment::fill;
    UIStackViewDistribution distribution_ = UIStackViewDistribution::fill;
    bool marginsRelative_ = false;
    bool rebuilding_ = false;
};
