#pragma once

#include "platform/uikit/UIViewController.h"

#include <memory>
#include <string>
#include <vector>

class UIBarButtonItem;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UIView;

// The shared layout of the prompt dialogs: a mascot, a large title, a paragraph and one main
// button, with "Не сейчас" in the navigation bar. Every subclass loads the base class's
// interface file and gives its own action to the main button.
class DialogViewController : public UIViewController {
public:
    DialogViewController(std::shared_ptr<UIImage> image, std::string largeTitle, std::string text,
                         std::string buttonTitle);

    std::shared_ptr<UIImageView> imageView() const { return imageView_.lock(); }
    std::shared_ptr<UILabel> largeTitleLabel() const { return largeTitleLabel_.lock(); }
    std::shared_ptr<UILabel> textLabel() const { return textLabel_.lock(); }
    std::shared_ptr<UIButton> button() const { return button_.lock(); }

    const std::shared_ptr<UIImage>& image() const { return image_; }
    const std::string& largeTitle() const { return largeTitle_; }
    const std::string& text() const { return text_; }
    const std::string& buttonTitle() const { return buttonTitle_; }

    // The main button's action; each subclass gives its own.
    virtual void buttonTap(UIView* sender);
    // "Не сейчас": the dialog goes, and its prompt date keeps what the appearance gave it.
    virtual void closeBarButtonTap(UIBarButtonItem* sender);

    void viewDidLoad() override;

    std::vector<NibOutlet> nibOutlets() override;
    std::vector<NibAction> nibActions() override;

private:
    std::weak_ptr<UIImageView> imageView_;
    std::weak_ptr<UILabel> largeTitleLabel_;
    std::weak_ptr<UILabel> textLabel_;
    std::weak_ptr<UIButton> button_;

    const std::shared_ptr<UIImage> image_;
    const std::string largeTitle_;
    const std::string text_;
    const std::string buttonTitle_;
};
