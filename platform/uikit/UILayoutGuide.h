#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/NSLayoutAnchor.h"

#include <memory>
#include <string>

class UIView;

// A rectangle that takes part in Auto Layout without being a view. A view owns its guides; the
// guide's back reference is weak.
class UILayoutGuide : public std::enable_shared_from_this<UILayoutGuide> {
public:
    // scrollContent and scrollFrame are a scroll view's content and frame layout guides.
    enum class Kind {
        custom,
        layoutMargins,
        safeArea,
        readableContent,
        scrollContent,
        scrollFrame
    };

    UILayoutGuide();
    explicit UILayoutGuide(Kind kind);
    ~UILayoutGuide();

    // Null until the guide is added to a view.
    std::shared_ptr<UIView> owningView() const;
    UIView* owningViewPointer() const { return owningView_; }
    // In the owning view's coordinates. The system guides follow the view's margins and safe
    // area; a custom guide has the frame its constraints gave it in the last layout pass.
    CGRect layoutFrame() const;
    Kind kind() const { return kind_; }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

    NSLayoutXAxisAnchor leadingAnchor() const { return {item_, NSLayoutAttribute::leading}; }
    NSLayoutXAxisAnchor trailingAnchor() const { return {item_, NSLayoutAttribute::trailing}; }
    NSLayoutXAxisAnchor leftAnchor() const { return {item_, NSLayoutAttribute::left}; }
    NSLayoutXAxisAnchor rightAnchor() const { return {item_, NSLayoutAttribute::right}; }
    NSLayoutXAxisAnchor centerXAnchor() const { return {item_, NSLayoutAttribute::centerX}; }
    NSLayoutYAxisAnchor topAnchor() const { return {item_, NSLayoutAttribute::top}; }
    NSLayoutYAxisAnchor bottomAnchor() const { return {item_, NSLayoutAttribute::bottom}; }
    NSLayoutYAxisAnchor centerYAnchor() const { return {item_, NSLayoutAttribute::centerY}; }
    NSLayoutDimension widthAnchor() const { return {item_, NSLayoutAttribute::width}; }
    NSLayoutDimension heightAnchor() const { return {item_, NSLayoutAttribute::height}; }

    const std::shared_ptr<LayoutItem>& layoutItem() const { return item_; }

    // The widest a readable content guide gets, in points.
    static constexpr CGFloat readableWidth = 672;

private:
    friend class UIView;
    friend class UIScrollView;
    friend class ViewLayoutEngine;

    Kind kind_;
    UIView* owningView_ = nullptr;
    std::string identifier_;
    CGRect solvedFrame_{};
    bool positionConstrained_ = false; // a scroll frame guide's edges or centre are in use
    std::shared_ptr<LayoutItem> item_;
};
