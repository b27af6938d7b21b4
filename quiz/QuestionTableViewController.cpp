#include "quiz/QuestionTableViewController.h"

#include "quiz/ImageTableViewCell.h"
#include "quiz/OptionTableViewCell.h"
#include "quiz/QuizViewController.h"
#include "quiz/ShowTipTableViewCell.h"
#include "quiz/TipTableViewCell.h"

#include "catalogue/AppSettings.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSURL.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UINavigationController.h"
#include "prompts/AppStore.h"
#include "services/AppMetrics.h"
#include "ui/MainNavigationHost.h"
#include "ui/NibRegistration.h"

#include <algorithm>

namespace {

constexpr const char* kHandbookScheme = "kovrel52.Olvemar://";
// Keeps the last row clear of the continue button while it shows.
constexpr CGFloat kContinueButtonInset = 71;

const std::vector<NibViewClass>& cellClasses() {
    static const std::vector<NibViewClass> classes = {
        NibViewClass::of<ImageTableViewCell>(), NibViewClass::of<OptionTableViewCell>(),
        NibViewClass::of<TipTableViewCell>(), NibViewClass::of<ShowTipTableViewCell>()};
    return classes;
}

std::string identifier(QuestionTableViewController::Cell::Kind kind) {
    using Kind = QuestionTableViewController::Cell::Kind;
    switch (kind) {
    case Kind::image:
        return UINib::nibClassName<ImageTableViewCell>();
    case Kind::option:
        return UINib::nibClassName<OptionTableViewCell>();
    case Kind::tip:
        return UINib::nibClassName<TipTableViewCell>();
    case Kind::showTip:
        return UINib::nibClassName<ShowTipTableViewCell>();
    }
    fatalError("unknown question row");
}

template <class Cell> std::shared_ptr<Cell> as(const std::shared_ptr<UITableViewCell>& cell) {
    auto typed = std::dynamic_pointer_cast<Cell>(cell);
    if (!typed) {
        fatalError("a question row was dequeued as another cell class");
    }
    return typed;
}

std::shared_ptr<NSURL> url(const std::string& text) {
    auto result = NSURL::URLWithString(text);
    if (!result) {
        fatalError("the handbook link does not form: " + text);
    }
    return result;
}

} // namespace

QuestionTableViewController::QuestionTableViewController()
    : QuestionTableViewController(UITableViewStyle::plain) {
}

QuestionTableViewController::QuestionTableViewController(UITableViewStyle style)
    : UITableViewController(style) {
}

QuestionTableViewController::QuestionTableViewController(std::string nibName, NSBundle* bundle)
    : QuestionTableViewController(UITableViewStyle::plain) {
    (void)nibName, (void)bundle;
}

QuestionTableViewController::QuestionTableViewController(NSCoder* coder)
    : QuestionTableViewController(UITableViewStyle::plain) {
    (void)coder;
}

QuestionTableViewController::~QuestionTableViewController() = default;

void QuestionTableViewController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    auto table = tableView();
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::none);
    table->setInsetsLayoutMarginsFromSafeArea(false);
    // The quiz screen sets the indicator insets.
    table->setAutomaticallyAdjustsScrollIndicatorInsets(false);
    registerNibs(*table, cellClasses());
    auto self = std::dynamic_pointer_cast<QuestionTableViewController>(sharedFromThis());
    NSNotificationCenter::defaultCenter().addObserver(
        self, &QuestionTableViewController::fontSizeDidChange,
        AppSettings::fontSizeDidChangeNotification());
}

std::shared_ptr<QuizViewController> QuestionTableViewController::requireQuiz() const {
    auto quiz = quizViewController_.lock();
    if (!quiz) {
        fatalError("a question page is used without its quiz screen");
    }
    return quiz;
}

const Sign& QuestionTableViewController::requireSign() const {
    if (!sign_) {
        fatalError("a question page is used without a sign");
    }
    return *sign_;
}

const std::vector<std::string>&
QuestionTableViewController::choices(const QuizViewController& quiz) const {
    const Sign& sign = requireSign();
    auto found = quiz.shuffledOptions().find(sign.id);
    if (found == quiz.shuffledOptions().end()) {
        fatalError("the quiz has no choices for the sign " + std::string(sign.id));
    }
    return found->second;
}

const QuestionTableViewController::Cell&
QuestionTableViewController::cellAt(const NSIndexPath& indexPath) const {
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= tableCells_.size()) {
        fatalError("no question row " + std::to_string(indexPath.row()));
    }
    return tableCells_[std::size_t(indexPath.row())];
}

void QuestionTableViewController::setSign(const Sign& sign) {
    bool another = !sign_ || sign_->id != sign.id;
    sign_ = sign;
    reloadData();
    if (!another) {
        return;
    }
    auto table = tableView();
    table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0),
                                  UITableViewScrollPosition::top, false);
    table->setShowsVerticalScrollIndicator(false);
    table->setShowsVerticalScrollIndicator(true);
}

void QuestionTableViewController::reloadData() {
    auto quiz = requireQuiz();
    const Sign& sign = requireSign();
    tableCells_ = {Cell::image()};
    std::size_t count = choices(*quiz).size();
    for (std::size_t i = 0; i < count; ++i) {
        tableCells_.push_back(Cell::option(std::int64_t(i)));
    }
    tableCells_.push_back(quiz->isTipShown(sign.id) ? Cell::tip() : Cell::showTip());

    auto table = tableView();
    table->reloadData();
    bool continueShows = !quiz->continueButton()->isHidden();
    table->setContentInset({0, 0, continueShows ? kContinueButtonInset : 0, 0});
}

void QuestionTableViewController::fontSizeDidChange() {
    reloadData();
}

NSInteger QuestionTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return NSInteger(tableCells_.size());
}

std::shared_ptr<UITableViewCell>
QuestionTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                   const NSIndexPath& indexPath) {
    // A reused cell takes the new row's colours and constraints at once.
    UIView::setAnimationsEnabled(false);
    const Cell& row = cellAt(indexPath);
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier(row.kind), indexPath);
    const Sign& sign = requireSign();
    switch (row.kind) {
    case Cell::Kind::image: {
        auto imageCell = as<ImageTableViewCell>(cell);
        imageCell->signImageView()->setImage(UIImage::imageNamed(sign.id));
        imageCell->updateImageConstraints();
        break;
    }
    case Cell::Kind::tip: {
        auto tipCell = as<TipTableViewCell>(cell);
        tipCell->configureTip(sign);
        auto self = std::dynamic_pointer_cast<QuestionTableViewController>(sharedFromThis());
        auto link = tipCell->linkButton();
        // The platform keeps every registration: drop the earlier one so a tap runs once.
        link->removeTarget(self, UIControlEventTouchUpInside);
        link->addTarget(self, &QuestionTableViewController::linkButtonTap,
                        UIControlEventTouchUpInside);
        break;
    }
    case Cell::Kind::showTip:
        break;
    case Cell::Kind::option: {
        auto optionCell = as<OptionTableViewCell>(cell);
        auto quiz = requireQuiz();
        const auto& list = choices(*quiz);
        if (row.optionIndex < 0 || std::size_t(row.optionIndex) >= list.size()) {
            fatalError("no choice " + std::to_string(row.optionIndex));
        }
        const std::string& text = list[std::size_t(row.optionIndex)];
        optionCell->setUserInteractionEnabled(quiz->continueButton()->isHidden());
        optionCell->optionTextLabel()->setText(text);

        auto answer = quiz->selectedOption().find(sign.id);
        bool answered = answer != quiz->selectedOption().end();
        bool right = text == sign.name;
        bool chosen = answered && answer->second == text;
        OptionState state = OptionState::neutral;
        if (answered || quiz->quizFinished()) {
            if (right) {
                state = OptionState::correct;
            } else if (chosen) {
                state = OptionState::wrong;
            }
        }
        optionCell->setState(state);
        break;
    }
    }
    UIView::setAnimationsEnabled(true);
    return cell;
}

bool QuestionTableViewController::shouldHighlightRowAtIndexPath(UITableView&,
                                                                const NSIndexPath& indexPath) {
    switch (cellAt(indexPath).kind) {
    case Cell::Kind::image:
        return traitCollection().horizontalSizeClass == UIUserInterfaceSizeClass::compact;
    case Cell::Kind::option:
        // No choice is pressed while the pager is between pages or the quiz is over.
        return requireQuiz()->acceptsAnswers();
    case Cell::Kind::tip:
    case Cell::Kind::showTip:
        return true;
    }
    return true;
}

void QuestionTableViewController::didSelectRowAtIndexPath(UITableView& tableView,
                                                          const NSIndexPath& indexPath) {
    const Cell row = cellAt(indexPath);
    switch (row.kind) {
    case Cell::Kind::image:
    case Cell::Kind::tip:
        return;
    case Cell::Kind::showTip:
        requireQuiz()->appendShownTip(std::string(requireSign().id));
        reloadData();
        tableView.scrollToRowAtIndexPath(indexPath, UITableViewScrollPosition::top, true);
        return;
    case Cell::Kind::option:
        selectOption(row.optionIndex);
        return;
    }
}

void QuestionTableViewController::selectOption(std::int64_t optionIndex) {
    auto quiz = requireQuiz();
    // The mode's reaction may page on and give this page another sign before the call returns.
    const Sign answered = requireSign();
    if (quiz->selectedOption().contains(answered.id)) {
        return;
    }
    const auto& list = choices(*quiz);
    if (optionIndex < 0 || std::size_t(optionIndex) >= list.size()) {
        fatalError("no choice " + std::to_string(optionIndex));
    }
    const std::string text = list[std::size_t(optionIndex)];
    // Refused while the continue button shows, the pager moves or the quiz is over.
    if (!quiz->continueButton()->isHidden() || !quiz->setSelectedOption(answered, text)) {
        return;
    }
    if (text != answered.name && !quiz->isTipShown(answered.id)) {
        quiz->appendShownTip(std::string(answered.id));
    }
    reloadData();
}

void QuestionTableViewController::linkButtonTap() {
    openSignInHandbook();
}

void QuestionTableViewController::openSignInHandbook() {
    const Sign& sign = requireSign();
    auto application = UIApplication::sharedApplication();
    if (application->canOpenURL(*url(kHandbookScheme))) {
        AppMetrics::shared().reportOpenRules("link");
        std::string link = std::string(kHandbookScheme) + "Signs/" +
                           std::to_string(sign.topic.index) + ".html#" + std::string(sign.id);
        application->openURL(*url(link));
        return;
    }
    auto alert = UIAlertController::alertControllerWithTitle(
        "Требуется справочник ПДД",
        "Для перехода по ссылке требуется загрузить  дополнительное приложение.",
        UIAlertControllerStyle::alert);
    std::weak_ptr<QuestionTableViewController> weakSelf =
        std::dynamic_pointer_cast<QuestionTableViewController>(sharedFromThis());
    alert->addAction(UIAlertAction::actionWithTitle(
        "Загрузить бесплатно", UIAlertActionStyle::defaultStyle, [weakSelf](UIAlertAction&) {
            if (auto self = weakSelf.lock()) {
                self->showStoreSheet();
            }
        }));
    alert->addAction(UIAlertAction::actionWithTitle("Отмена", UIAlertActionStyle::cancel));
    presentViewController(alert, true, nullptr);
}

void QuestionTableViewController::showStoreSheet() {
    AppMetrics::shared().reportOpenRules("store");
    auto store = AppStore::shared();
    // Nothing follows when this sheet closes.
    store->productPresentationCompletion = nullptr;
    mainNavigationHost().rootNavigationController()->presentViewController(
        store->olvemarProductViewController, true, nullptr);
}
