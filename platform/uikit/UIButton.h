#pragma once

#include "platform/uikit/UIControl.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class UIImage;
class UIImageView;
class UILabel;

enum class UIButtonType {
    custom, // white title, no change when highlighted unless told
    system, // tinted title and image that dim while highlighted
};

// A control showing an image and a title, each settable per control state. A state without a
// value of its own shows the normal state's.
class UIButton : public UIControl {
public:
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);

    UIButton();
    explicit UIButton(UIButtonType type);
    ~UIButton() override;

    UIButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColor(std::optional<UIColor> color, unsigned state);
    std::optional<UIColor> titleColorForState(unsigned state) const;
    void setImage(std::shared_ptr<UIImage> image, unsigned state);
    std::shared_ptr<UIImage> imageForState(unsigned state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    UIColor currentTitleColor() const;
    std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }

    // Created on first use, like the platform's; set its font and line settings freely.
    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<UIImageView> imageView();

    UIEdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(UIEdgeInsets insets);
    // Space between the image and the title when both show.
    CGFloat imageTitleSpacing() const { return spacing_; }
    void setImageTitleSpacing(CGFloat spacing);

    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;

protected:
    void stateDidChange() override;
    void tintColorDidChange() override;
    void didTapInside() override;

private:
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& values, unsigned state) {
        if (auto it = values.find(state); it != values.end()) {
            return it->second;
        }
        if (auto it = values.find(UIControlStateNormal); it != values.end()) {
            return it->second;
        }
        return std::nullopt;
    }
    void updateContent();
    CGSize titleSize() const;
    CGSize imageSize() const;

    UIButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, UIColor> titleColors_;
    std::map<unsigned, std::shared_ptr<UIImage>> images_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
    UIEdgeInsets contentInsets_{};
    CGFloat spacing_ = 0;
};
