#pragma once

#include "catalogue/Sign.h"

#include "platform/uikit/UITableViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSCoder;
class NSBundle;
class QuizViewController;

// One question of a quiz: the sign's picture, its shuffled choices and a last row that offers or
// shows the explanation. The page keeps no answer state of its own: it reads the order of the
// choices, the answer, the open explanations, the end of the quiz and the continue button from
// its quiz screen at every rebuild, so the three pages always agree.
class QuestionTableViewController : public UITableViewController {
public:
    // One row of the page.
    struct Cell {
        enum class Kind { option, image, tip, showTip };
        Kind kind = Kind::image;
        // The position of the choice in the sign's shuffled choices; `option` only.
        std::int64_t optionIndex = 0;

        static Cell option(std::int64_t index) { return {Kind::option, index}; }
        static Cell image() { return {Kind::image}; }
        static Cell tip() { return {Kind::tip}; }
        static Cell showTip() { return {Kind::showTip}; }
        bool operator==(const Cell&) const = default;
    };

    // A plain table; the quiz screen uses this one.
    QuestionTableViewController();
    explicit QuestionTableViewController(UITableViewStyle style);
    QuestionTableViewController(std::string nibName, NSBundle* bundle);
    explicit QuestionTableViewController(NSCoder* coder);
    ~QuestionTableViewController() override;

    std::shared_ptr<QuizViewController> quizViewController() const {
        return quizViewController_.lock();
    }
    void setQuizViewController(std::weak_ptr<QuizViewController> quiz) {
        quizViewController_ = std::move(quiz);
    }

    const std::optional<Sign>& sign() const { return sign_; }
    // Rebuilds the rows; another sign than before also goes back to the top.
    void setSign(const Sign& sign);

    const std::vector<Cell>& tableCells() const { return tableCells_; }
    // Rebuilds the rows from the quiz screen's state and reloads the table.
    void reloadData();

    // Actions.
    void fontSizeDidChange();
    void linkButtonTap();
    // Opens the sign in the handbook app, or offers the app's store page when it is missing.
    void openSignInHandbook();

    // UIViewController.
    void viewDidLoad() override;

    // The table.
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView& tableView,
                                       const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    std::shared_ptr<QuizViewController> requireQuiz() const;
    const Sign& requireSign() const;
    const std::vector<std::string>& choices(const QuizViewController& quiz) const;
    const Cell& cellAt(const NSIndexPath& indexPath) const;
    void selectOption(std::int64_t optionIndex);
    void showStoreSheet();

    std::weak_ptr<QuizViewController> quizViewController_;
    std::optional<Sign> sign_;
    std::vector<Cell> tableCells_;
};
