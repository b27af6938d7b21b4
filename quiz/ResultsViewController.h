#pragma once

#include "platform/uikit/UIViewController.h"
#include "quiz/ResultsImage.h"
#include "ui/ScreenClass.h"

#include <memory>
#include <optional>
#include <string>

class UIButton;
class UIImageView;
class UILabel;
class UINavigationController;

// The screen after a quiz: a result picture in a tinted ring, a text, a subtitle, and three
// ways on: back to the answers, a fresh quiz of the same kind, or close. The quiz that creates
// it owns it and fills it when the quiz is over; it shows what it was given each time it
// appears.
class ResultsViewController : public UIViewController, public ClassifiedScreen {
public:
    using ResultsImage = ::ResultsImage;

    ResultsViewController();
    ~ResultsViewController() override;

    const std::optional<ResultsImage>& resultsImage() const { return resultsImage_; }
    void setResultsImage(std::optional<ResultsImage> image) { resultsImage_ = image; }
    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text) { text_ = std::move(text); }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }
    // The fresh quiz that retry opens, held here until retry hands it to the navigation stack.
    // Absent: the retry button is hidden.
    const std::shared_ptr<UIViewController>& retryViewController() const { return retry_; }
    void setRetryViewController(std::shared_ptr<UIViewController> quiz) {
        retry_ = std::move(quiz);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void reloadData();

    void showAnswersButtonTap();
    void retryButtonTap();
    void closeButtonTap();
    void closeBarButtonTap();

    std::vector<NibOutlet> nibOutlets() override;
    std::vector<NibAction> nibActions() override;

    ScreenClass screenClass() const override { return ScreenClass::results; }
    std::optional<ScreenClass> directBaseScreenClass() const override { return std::nullopt; }

private:
    void close();
    // The navigation controller when this screen is the top of its stack; null otherwise, as
    // when a tap arrives after the screen has already been popped.
    std::shared_ptr<UINavigationController> navigationControllerShowingThis() const;
    // Whether the stack reads: some screen, a quiz, this screen. Only then may the quiz below
    // be replaced or removed.
    bool quizBelowCanBeEdited(const UINavigationController& navigation) const;

    std::optional<ResultsImage> resultsImage_;
    std::optional<std::string> text_;
    std::optional<std::string> subtitle_;
    std::shared_ptr<UIViewController> retry_;

    std::weak_ptr<UIImageView> resultImageView_;
    std::weak_ptr<UIImageView> borderImageView_;
    std::weak_ptr<UILabel> textLabel_;
    std::weak_ptr<UILabel> subtitleLabel_;
    std::weak_ptr<UIButton> showAnswersButton_;
    std::weak_ptr<UIButton> retryButton_;
    std::weak_ptr<UIButton> closeButton_;
};
