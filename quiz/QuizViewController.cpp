#include "quiz/QuizViewController.h"

#include "quiz/IndexCollectionViewCell.h"
#include "quiz/QuestionTableViewController.h"
#include "quiz/RequiredOutlet.h"
#include "quiz/ResultsViewController.h"
#include "quiz/UniformShuffle.h"

#include "services/AppAds.h"
#include "services/AppMetrics.h"

#include "catalogue/AppSettings.h"
#include "catalogue/AppStats.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/UIAction.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImpactFeedbackGenerator.h"
#include "platform/uikit/UIMenu.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITableView.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kNibName = "QuizViewController";
constexpr const char* kIndexCellIdentifier = "IndexCollectionViewCell";
constexpr const char* kReviewTitle = "Ваши ответы";

struct FontSizeChoice {
    const char* title;
    CGFloat size;
};

constexpr std::array<FontSizeChoice, 5> kFontSizes{{
    {"Минимальный", 13},
    {"Мелкий", 15},
    {"По умолчанию", 17},
    {"Крупный", 19},
    {"Максимальный", 21},
}};

constexpr CGFloat kStripItemHeight = 36;

} // namespace

QuizViewController::QuizViewController()
    : UIViewController(kNibName, nullptr)
    , previousPage_(std::make_shared<QuestionTableViewController>())
    , currentPage_(std::make_shared<QuestionTableViewController>())
    , nextPage_(std::make_shared<QuestionTableViewController>())
    , resultsViewController_(std::make_shared<ResultsViewController>()) {
    auto& item = navigationItem();
    item.setLargeTitleDisplayMode(UINavigationItem::LargeTitleDisplayMode::never);
    item.setBackButtonTitle(std::string(kReviewTitle));
    item.setBackButtonDisplayMode(UINavigationItem::BackButtonDisplayMode::generic);

    auto favorite = std::make_shared<UIBarButtonItem>(
        std::string(), UIBarButtonItemStyle::plain,
        UIBarButtonItem::targetAction(this, &QuizViewController::favoriteBarButtonTap));
    favorite->setAccessibilityIdentifier("favoriteBarButton");
    item.setRightBarButtonItems({favorite, fontBarButton()});

    // The token lives as long as the screen, so the raw pointer never outlives it.
    fontSizeObservation_ = NSNotificationCenter::defaultCenter().addObserverForName(
        AppSettings::fontSizeDidChangeNotification(), nullptr,
        [this](const NSNotification&) { fontSizeDidChange(); });
}

QuizViewController::QuizViewController(NSCoder*) {
    fatalError({}, "Vored/QuizViewController", 80);
}

QuizViewController::QuizViewController(std::string, NSBundle*) {
    fatalError("Use of unimplemented initializer 'init(nibName:bundle:)' for class "
               "'QuizViewController'");
}

QuizViewController::~QuizViewController() = default;

// Outlets.

std::shared_ptr<UICollectionView> QuizViewController::indexCollectionView() const {
    return requiredOutlet(indexCollectionView_, kNibName, "indexCollectionView");
}

std::shared_ptr<UIScrollView> QuizViewController::containersScrollView() const {
    return requiredOutlet(containersScrollView_, kNibName, "containersScrollView");
}

std::shared_ptr<UIView> QuizViewController::previousContainerView() const {
    return requiredOutlet(previousContainerView_, kNibName, "previousContainerView");
}

std::shared_ptr<UIView> QuizViewController::currentContainerView() const {
    return requiredOutlet(currentContainerView_, kNibName, "currentContainerView");
}

std::shared_ptr<UIView> QuizViewController::nextContainerView() const {
    return requiredOutlet(nextContainerView_, kNibName, "nextContainerView");
}

std::shared_ptr<UIButton> QuizViewController::continueButton() const {
    return requiredOutlet(continueButton_, kNibName, "continueButton");
}

std::vector<NibOutlet> QuizViewController::nibOutlets() {
    auto outlets = UIViewController::nibOutlets();
    outlets.push_back(outlet("indexCollectionView", indexCollectionView_));
    outlets.push_back(outlet("containersScrollView", containersScrollView_));
    outlets.push_back(outlet("previousContainerView", previousContainerView_));
    outlets.push_back(outlet("currentContainerView", currentContainerView_));
    outlets.push_back(outlet("nextContainerView", nextContainerView_));
    outlets.push_back(outlet("continueButton", continueButton_));
    return outlets;
}

std::vector<NibAction> QuizViewController::nibActions() {
    return {action("continueButtonTap", this, &QuizViewController::continueButtonTap)};
}

const std::shared_ptr<UIBarButtonItem>& QuizViewController::fontBarButton() {
    if (!fontBarButton_) {
        fontBarButton_ = std::make_shared<UIBarButtonItem>(
            UIImage::systemImageNamed("textformat.size"), fontMenu());
        fontBarButton_->setAccessibilityIdentifier("fontBarButton");
    }
    return fontBarButton_;
}

// The quiz.

void QuizViewController::setSigns(std::vector<Sign> signs) {
    signs_ = std::move(signs);
    prepareOptions();
}

void QuizViewController::prepareOptions() {
    for (const auto& sign : signs_) {
        if (shuffledOptions_.find(sign.id) != shuffledOptions_.end()) {
            continue;
        }
        std::vector<std::string> choices;
        choices.reserve(1 + sign.options.size());
        choices.emplace_back(sign.name);
        for (auto option : sign.options) {
            choices.emplace_back(option);
        }
        uniformShuffle(choices);
        shuffledOptions_.emplace(std::string(sign.id), std::move(choices));
    }
}

bool QuizViewController::acceptsAnswers() const {
    if (quizFinished_) {
        return false;
    }
    auto pager = containersScrollView_.lock();
    if (!pager) {
        return true;
    }
    return !pagerAnimating_ && !pager->isDragging() && !pager->isDecelerating() &&
           pager->contentOffset().x == 0;
}

bool QuizViewController::setSelectedOption(const Sign& sign, const std::string& option) {
    // A sign is answered once, only while the quiz runs, and only from a page at rest: a tap on
    // a page sliding in would otherwise score a question that is not yet the current one.
    if (!acceptsAnswers() || selectedOption_.find(sign.id) != selectedOption_.end()) {
        return false;
    }
    auto choices = shuffledOptions_.find(sign.id);
    if (choices == shuffledOptions_.end() ||
        std::find(choices->second.begin(), choices->second.end(), option) ==
            choices->second.end()) {
        return false;
    }
    selectedOption_.emplace(std::string(sign.id), option);
    // The sign answered is scored, whatever question the pager last settled on.
    Sign answered = sign;
    recordAnswer(answered);
    selectedOptionDidChange(answered);
    return true;
}

void QuizViewController::recordAnswer(const Sign& sign) {
    AppAds::shared()->questionsCounter += 1;

    auto& stats = AppStats::shared();
    const std::string& answer = selectedOption_.find(sign.id)->second;
    auto streaks = stats.lastCorrectCount();
    if (answer == sign.name) {
        stats.setTotalCorrectCount(stats.totalCorrectCount() + 1);
        auto& streak = streaks[std::string(sign.id)];
        streak += 1;
        stats.setLastCorrectCount(std::move(streaks));
        reloadStrip();
    } else {
        streaks[std::string(sign.id)] = 0;
        stats.setLastCorrectCount(std::move(streaks));
        UIImpactFeedbackGenerator(UIImpactFeedbackStyle::light).impactOccurred();
        AppMetrics::shared().reportMistake(sign.id);
        reloadStrip();
    }
}

void QuizViewController::reloadStrip() {
    // Before the view loads there is no strip yet; it is filled when it loads.
    if (isViewLoaded()) {
        indexCollectionView()->reloadData();
    }
}

void QuizViewController::setQuizFinished(bool quizFinished) {
    bool wasFinished = quizFinished_;
    quizFinished_ = quizFinished;
    if (quizFinished && !wasFinished) {
        quizFinishedDidChange();
    }
}

void QuizViewController::appendShownTip(std::string signId) {
    shownTips_.push_back(std::move(signId));
}

bool QuizViewController::isTipShown(std::string_view signId) const {
    return std::find(shownTips_.begin(), shownTips_.end(), signId) != shownTips_.end();
}

std::optional<std::int64_t> QuizViewController::nextUnansweredIndex() const {
    auto count = static_cast<std::int64_t>(signs_.size());
    if (currentIndex_ < 0 || currentIndex_ >= count) {
        fatalError("the current question lies outside the quiz");
    }
    auto unanswered = [this](std::int64_t position) {
        return selectedOption_.find(signs_[position].id) == selectedOption_.end();
    };
    for (std::int64_t position = currentIndex_ + 1; position < count; ++position) {
        if (unanswered(position)) {
            return position;
        }
    }
    for (std::int64_t position = 0; position < currentIndex_; ++position) {
        if (unanswered(position)) {
            return position;
        }
    }
    return std::nullopt;
}

std::int64_t QuizViewController::wrongAnswerCount() const {
    std::int64_t count = 0;
    for (const auto& sign : signs_) {
        auto answer = selectedOption_.find(sign.id);
        if (answer != selectedOption_.end() && answer->second != sign.name) {
            ++count;
        }
    }
    return count;
}

std::optional<std::int64_t> QuizViewController::indexOfSign(const Sign& sign) const {
    for (std::size_t position = 0; position < signs_.size(); ++position) {
        if (signs_[position].id == sign.id) {
            return static_cast<std::int64_t>(position);
        }
    }
    return std::nullopt;
}

void QuizViewController::setCurrentIndex(std::int64_t index) {
    currentIndex_ = index;
}

const Sign& QuizViewController::currentSign() const {
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<std::int64_t>(signs_.size())) {
        fatalError("the current question lies outside the quiz");
    }
    return signs_[static_cast<std::size_t>(currentIndex_)];
}

void QuizViewController::continueButtonTap() {
    if (quizFinished_) {
        if (auto navigation = navigationController()) {
            navigation->pushViewController(resultsViewController_, true);
        }
        return;
    }
    if (auto next = nextUnansweredIndex()) {
        showQuestion(*next);
    }
}

// The view.

void QuizViewController::viewDidLoad() {
    UIViewController::viewDidLoad();

    UINib::registerViewClass<IndexCollectionViewCell>();
    indexCollectionView()->registerNib(UINib::nibWithNibName(kIndexCellIdentifier),
                                       kIndexCellIdentifier);

    auto self = std::static_pointer_cast<QuizViewController>(sharedFromThis());
    const std::array<
        std::pair<std::shared_ptr<QuestionTableViewController>, std::shared_ptr<UIView>>, 3>
        pages{{{previousPage_, previousContainerView()},
               {currentPage_, currentContainerView()},
               {nextPage_, nextContainerView()}}};
    for (const auto& [page, container] : pages) {
        page->setQuizViewController(self);
        addChildViewController(page);
        const auto& pageView = page->view();
        pageView->setFrame(container->bounds());
        pageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                      UIViewAutoresizingFlexibleHeight);
        container->addSubview(pageView);
        page->didMoveToParentViewController(this);
    }

    auto button = continueButton();
    button->setClipsToBounds(true);
    button->layer().setCornerRadius(35.5);
    button->layer().setBorderColor(UIColor::systemBackgroundColor());
    button->layer().setBorderWidth(8);

    reloadPages();
}

void QuizViewController::traitCollectionDidChange(const UITraitCollection* previous) {
    UIViewController::traitCollectionDidChange(previous);
    if (auto button = continueButton_.lock()) {
        button->layer().setBorderColor(UIColor::systemBackgroundColor());
    }
}

void QuizViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    setTitle(kReviewTitle);
}

void QuizViewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const auto& root = view();
    Layout layout{root->frame().size, root->safeAreaInsets()};
    if (layout == layout_) {
        return;
    }
    layout_ = layout;
    updateLayout();
    reloadPages();
}

void QuizViewController::updateLayout() {
    const auto& root = view();
    UIEdgeInsets margins = root->layoutMargins();
    UIEdgeInsets safeArea = root->safeAreaInsets();

    indexCollectionView()->setContentInset({0, margins.left, 0, margins.right});

    auto pager = containersScrollView();
    CGSize page = pager->frame().size;
    pager->setContentInset({0, page.width, 0, page.width});

    for (const auto& controller : {previousPage_, currentPage_, nextPage_}) {
        auto table = controller->tableView();
        table->setLayoutMargins(margins);
        table->setScrollIndicatorInsets({0, safeArea.left, safeArea.bottom, safeArea.right});
    }
}

// The pager.

void QuizViewController::reloadPages() {
    const Sign& current = currentSign();
    bool answered = selectedOption_.find(current.id) != selectedOption_.end();
    continueButton()->setHidden(!(quizFinished_ || answered));

    auto strip = indexCollectionView();
    strip->reloadData();
    strip->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(currentIndex_, 0),
                                   UICollectionViewScrollPositionCenteredHorizontally, true);

    auto count = static_cast<std::int64_t>(signs_.size());
    std::int64_t previous = currentIndex_ == 0 ? count - 1 : currentIndex_ - 1;
    std::int64_t next = currentIndex_ == count - 1 ? 0 : currentIndex_ + 1;
    previousPage_->setSign(signs_[static_cast<std::size_t>(previous)]);
    currentPage_->setSign(current);
    nextPage_->setSign(signs_[static_cast<std::size_t>(next)]);

    // Back to rest. The reset reports a scroll of its own when the pager was elsewhere; that
    // event must not settle a second time.
    auto pager = containersScrollView();
    resettingPager_ = true;
    pager->setBounds({CGPointZero, pager->bounds().size});
    resettingPager_ = false;

    updateFavoriteButton();
}

void QuizViewController::showQuestion(std::int64_t index) {
    if (index == currentIndex_) {
        return;
    }
    if (index < 0 || index >= static_cast<std::int64_t>(signs_.size())) {
        fatalError("no question at the position asked for");
    }
    const Sign& sign = signs_[static_cast<std::size_t>(index)];
    auto pager = containersScrollView();
    CGFloat width = pager->frame().size.width;
    if (index < currentIndex_) {
        previousPage_->setSign(sign);
        width = -width;
    } else {
        nextPage_->setSign(sign);
    }
    if (width == 0) {
        // Not laid out yet: there is nothing to animate.
        currentIndex_ = index;
        reloadPages();
        return;
    }
    pagerAnimating_ = true;
    pager->setContentOffset({width, 0}, true);
}

void QuizViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    auto pager = containersScrollView_.lock();
    if (&scrollView != pager.get() || resettingPager_) {
        return;
    }
    // While the finger is down the pager may pass a page boundary and come back: settling
    // waits until the drag has ended.
    if (pager->isTracking()) {
        return;
    }
    settlePager();
}

void QuizViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) {
    auto pager = containersScrollView_.lock();
    if (&scrollView != pager.get() || decelerate) {
        return;
    }
    // Released exactly on a page boundary: no further scroll event will come.
    settlePager();
}

void QuizViewController::scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) {
    auto pager = containersScrollView_.lock();
    if (&scrollView != pager.get()) {
        return;
    }
    // An animation that ended short of a page (stopped by a touch) leaves the pager moving.
    if (pager->contentOffset().x != 0) {
        settlePager();
    }
    pagerAnimating_ = false;
}

void QuizViewController::settlePager() {
    auto pager = containersScrollView();
    CGFloat x = pager->contentOffset().x;
    CGFloat width = pager->frame().size.width;
    QuestionTableViewController* page = nullptr;
    if (x == -width) {
        page = previousPage_.get();
    } else if (x == 0) {
        page = currentPage_.get();
    } else if (x == width) {
        page = nextPage_.get();
    } else {
        return;
    }
    if (!page->sign()) {
        fatalError("the pager settled on a page without a sign");
    }
    auto index = indexOfSign(*page->sign());
    if (!index) {
        fatalError("the pager settled on a sign that is not in the quiz");
    }
    pagerAnimating_ = false;
    currentIndex_ = *index;
    reloadPages();
}

// The strip.

NSInteger QuizViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(signs_.size());
}

CGSize QuizViewController::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewFlowLayout&,
                                                  const NSIndexPath& indexPath) {
    return {indexPath.item() + 1 < 100 ? CGFloat(36) : CGFloat(46), kStripItemHeight};
}

std::shared_ptr<UICollectionViewCell>
QuizViewController::cellForItemAtIndexPath(UICollectionView& collectionView,
                                           const NSIndexPath& indexPath) {
    UIView::setAnimationsEnabled(false);
    auto cell = std::dynamic_pointer_cast<IndexCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kIndexCellIdentifier, indexPath));
    if (!cell) {
        fatalError("the strip's item is not an IndexCollectionViewCell");
    }
    auto position = static_cast<std::size_t>(indexPath.item());
    cell->indexLabel()->setText(std::to_string(position + 1));
    const Sign& sign = signs_[position];
    auto answer = selectedOption_.find(sign.id);
    auto state = answer == selectedOption_.end() ? IndexCollectionViewCell::State::unanswered
                 : answer->second == sign.name   ? IndexCollectionViewCell::State::correct
                                                 : IndexCollectionViewCell::State::wrong;
    cell->configureIndexCell(state, indexPath.item() == currentIndex_);
    UIView::setAnimationsEnabled(true);
    return cell;
}

void QuizViewController::didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath) {
    showQuestion(indexPath.item());
}

// The bar buttons.

std::shared_ptr<UIBarButtonItem> QuizViewController::favoriteBarButton() const {
    const auto& items = navigationItem().rightBarButtonItems();
    return items.empty() ? nullptr : items.front();
}

void QuizViewController::updateFavoriteButton() {
    auto button = favoriteBarButton();
    if (!button) {
        return;
    }
    const auto& favorites = AppStats::shared().favorites();
    bool favorite =
        std::find(favorites.begin(), favorites.end(), currentSign().id) != favorites.end();
    button->setImage(UIImage::systemImageNamed(favorite ? "bookmark.fill" : "bookmark"));
}

void QuizViewController::favoriteBarButtonTap() {
    auto& stats = AppStats::shared();
    auto favorites = stats.favorites();
    std::string id(currentSign().id);
    auto found = std::find(favorites.begin(), favorites.end(), id);
    if (found != favorites.end()) {
        favorites.erase(found);
    } else {
        favorites.push_back(std::move(id));
    }
    stats.setFavorites(std::move(favorites));
    updateFavoriteButton();
}

std::shared_ptr<UIMenu> QuizViewController::fontMenu() {
    double current = AppSettings::shared().fontSize();
    std::vector<std::shared_ptr<UIMenuElement>> actions;
    for (const auto& choice : kFontSizes) {
        CGFloat size = choice.size;
        // Choosing a size needs nothing of the screen, so the menu may outlive it.
        auto action = UIAction::actionWithTitle(choice.title, nullptr,
                                                [size](UIAction&) { setFontSize(size); });
        action->setState(size == current ? UIMenuElementState::on : UIMenuElementState::off);
        actions.push_back(std::move(action));
    }
    return UIMenu::menuWithTitle("Размер шрифта", std::move(actions));
}

void QuizViewController::setFontSize(CGFloat size) {
    auto& settings = AppSettings::shared();
    double old = settings.fontSize();
    settings.setFontSize(size);
    if (size == old) {
        return;
    }
    AppMetrics::shared().setFontSizeAttribute(size);
    NSNotificationCenter::defaultCenter().postNotificationName(
        AppSettings::fontSizeDidChangeNotification());
}

void QuizViewController::fontSizeDidChange() {
    fontBarButton()->setMenu(fontMenu());
}
