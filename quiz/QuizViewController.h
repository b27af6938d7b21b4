#pragma once

#include "catalogue/Sign.h"
#include "ui/ScreenClass.h"

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UICollectionViewDelegateFlowLayout.h"
#include "platform/uikit/UIViewController.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NSCoder;
class QuestionTableViewController;
class ResultsViewController;
class UIBarButtonItem;
class UIButton;
class UIMenu;
class UIScrollView;

// The quiz screen and the base of the quiz modes: the questions, each one's shuffled choices,
// the answers given and the explanations opened, scored into the progress store as they come.
// Three question pages sit side by side in a horizontal pager that wraps around the ends; a
// strip of numbered items above it shows every question's state and jumps to it.
//
// Modes derive from it and hear of each recorded answer (`selectedOptionDidChange`) and of the
// end of the quiz (`quizFinishedDidChange`); the base does its own work first.
//
// Create with std::make_shared, then assign `signs`.
class QuizViewController : public UIViewController,
                           public UICollectionViewDataSource,
                           public UICollectionViewDelegateFlowLayout,
                           public ClassifiedScreen {
public:
    // The screen view's geometry at the last layout pass.
    struct Layout {
        CGSize size{};
        UIEdgeInsets safeAreaInsets{};
        bool operator==(const Layout&) const = default;
    };

    QuizViewController();
    // Screens are never archived; both forms stop the program.
    explicit QuizViewController(NSCoder* coder);
    QuizViewController(std::string nibName, NSBundle* bundle);
    ~QuizViewController() override;

    // Outlets of the interface file.
    std::shared_ptr<UICollectionView> indexCollectionView() const;
    std::shared_ptr<UIScrollView> containersScrollView() const;
    std::shared_ptr<UIView> previousContainerView() const;
    std::shared_ptr<UIView> currentContainerView() const;
    std::shared_ptr<UIView> nextContainerView() const;
    std::shared_ptr<UIButton> continueButton() const;

    // The font-size button with its menu.
    const std::shared_ptr<UIBarButtonItem>& fontBarButton();

    // The questions in quiz order. Every assignment prepares the choices of new signs; a sign
    // keeps its choice order for the life of the screen.
    const std::vector<Sign>& signs() const { return signs_; }
    void setSigns(std::vector<Sign> signs);

    // Sign id → its four choices in display order.
    const std::map<std::string, std::vector<std::string>, std::less<>>& shuffledOptions() const {
        return shuffledOptions_;
    }

    // Sign id → the choice given. A sign without an entry is unanswered.
    const std::map<std::string, std::string, std::less<>>& selectedOption() const {
        return selectedOption_;
    }
    // Records `option` as the answer to `sign`, the sign of the page that was tapped: stores it,
    // scores it (`recordAnswer`) and then lets the mode react (`selectedOptionDidChange`), all
    // before returning. Returns false, and records nothing, when the answer may not be taken:
    // the sign is already answered, the quiz is over, the sign is not a question of this quiz,
    // or the pager is between pages.
    bool setSelectedOption(const Sign& sign, const std::string& option);
    // Whether a choice tap may be taken now: the quiz runs and the pager is at rest.
    bool acceptsAnswers() const;

    bool quizFinished() const { return quizFinished_; }
    // Setting it to true runs `quizFinishedDidChange`; it never goes back to false.
    void setQuizFinished(bool quizFinished);

    // Sign ids whose explanation is open on their page.
    const std::vector<std::string>& shownTips() const { return shownTips_; }
    void appendShownTip(std::string signId);
    bool isTipShown(std::string_view signId) const;

    // Actions.
    void fontSizeDidChange();
    void favoriteBarButtonTap();
    void continueButtonTap();

    // A new font-size menu with the check mark at the stored size.
    std::shared_ptr<UIMenu> fontMenu();
    // Stores the size (also when unchanged); a new size is reported and announced.
    static void setFontSize(CGFloat size);

    // The first unanswered position after the current one, wrapping round; never the current.
    std::optional<std::int64_t> nextUnansweredIndex() const;
    // Answered signs whose answer is not their name.
    std::int64_t wrongAnswerCount() const;
    // The first position of a sign with the same id.
    std::optional<std::int64_t> indexOfSign(const Sign& sign) const;

    const Layout& layout() const { return layout_; }
    void setLayout(Layout layout) { layout_ = layout; }

    // The question on the middle page. Changes when the pager settles.
    std::int64_t currentIndex() const { return currentIndex_; }
    void setCurrentIndex(std::int64_t index);
    // The sign at `currentIndex`.
    const Sign& currentSign() const;

    // Fills the three pages around `currentIndex`, shows or hides the continue button, reloads
    // the strip and the favourite icon, and puts the pager back to rest.
    virtual void reloadPages();
    virtual void updateFavoriteButton();
    // Pages to the question at `index`, animated, through the previous page for an earlier
    // question and the next page for a later one.
    virtual void showQuestion(std::int64_t index);

    const std::shared_ptr<QuestionTableViewController>&
    previousQuestionTableViewController() const {
        return previousPage_;
    }
    const std::shared_ptr<QuestionTableViewController>& currentQuestionTableViewController() const {
        return currentPage_;
    }
    const std::shared_ptr<QuestionTableViewController>& nextQuestionTableViewController() const {
        return nextPage_;
    }
    const std::shared_ptr<ResultsViewController>& resultsViewController() const {
        return resultsViewController_;
    }

    // ClassifiedScreen: modes override both.
    ScreenClass screenClass() const override { return ScreenClass::quiz; }
    std::optional<ScreenClass> directBaseScreenClass() const override { return std::nullopt; }

    // UIViewController.
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    void traitCollectionDidChange(const UITraitCollection* previous) override;
    std::vector<NibOutlet> nibOutlets() override;
    std::vector<NibAction> nibActions() override;

    // The pager's and the strip's delegate.
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;

    // The strip's data source and flow-layout delegate.
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell>
    cellForItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    CGSize sizeForItemAtIndexPath(UICollectionView& collectionView,
                                  UICollectionViewFlowLayout& layout,
                                  const NSIndexPath& indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView,
                                  const NSIndexPath& indexPath) override;

protected:
    // Mode hooks; the base does nothing. `sign` is the sign just answered.
    virtual void selectedOptionDidChange(const Sign& sign) { (void)sign; }
    virtual void quizFinishedDidChange() {}

private:
    void prepareOptions();
    void recordAnswer(const Sign& sign);
    void reloadStrip();
    void updateLayout();
    void settlePager();
    std::shared_ptr<UIBarButtonItem> favoriteBarButton() const;

    std::weak_ptr<UICollectionView> indexCollectionView_;
    std::weak_ptr<UIScrollView> containersScrollView_;
    std::weak_ptr<UIView> previousContainerView_;
    std::weak_ptr<UIView> currentContainerView_;
    std::weak_ptr<UIView> nextContainerView_;
    std::weak_ptr<UIButton> continueButton_;
    std::shared_ptr<UIBarButtonItem> fontBarButton_;

    const std::shared_ptr<QuestionTableViewController> previousPage_;
    const std::shared_ptr<QuestionTableViewController> currentPage_;
    const std::shared_ptr<QuestionTableViewController> nextPage_;
    const std::shared_ptr<ResultsViewController> resultsViewController_;

    std::vector<Sign> signs_;
    std::map<std::string, std::vector<std::string>, std::less<>> shuffledOptions_;
    std::map<std::string, std::string, std::less<>> selectedOption_;
    bool quizFinished_ = false;
    std::vector<std::string> shownTips_;
    Layout layout_;
    std::int64_t currentIndex_ = 0;

    // showQuestion is animating the pager towards a page.
    bool pagerAnimating_ = false;
    // reloadPages is putting the pager back to rest.
    bool resettingPager_ = false;
    // The "fontSizeDidChange" registration, for the screen's lifetime.
    std::shared_ptr<void> fontSizeObservation_;
};
