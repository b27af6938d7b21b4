#pragma once

#include "quiz/OptionTableViewCell.h"
#include "quiz/QuestionTableViewController.h"
#include "quiz/QuizViewController.h"

#include "QuizScreenTestSupport.h"

#include "catalogue/AppData.h"
#include "catalogue/AppSettings.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITableView.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A quiz that reacts to answers as the practice mode does.
using PracticeLikeQuiz = quiztest::TrainingLikeQuiz;

inline const Sign& catalogueSign(std::string_view id) {
    for (const Sign& sign : AppData::shared().signs) {
        if (sign.id == id) {
            return sign;
        }
    }
    throw std::runtime_error("no sign " + std::string(id));
}

inline std::vector<Sign> catalogueSigns(std::initializer_list<std::string_view> ids) {
    std::vector<Sign> signs;
    for (auto id : ids) {
        signs.push_back(catalogueSign(id));
    }
    return signs;
}

// The choice cells a page shows, in row order.
inline std::vector<std::shared_ptr<OptionTableViewCell>>
optionCells(QuestionTableViewController& page) {
    std::vector<std::shared_ptr<OptionTableViewCell>> cells;
    for (const auto& cell : page.tableView()->visibleCells()) {
        if (auto option = std::dynamic_pointer_cast<OptionTableViewCell>(cell)) {
            cells.push_back(option);
        }
    }
    return cells;
}

// The wrong answers of a sign in the order the quiz shows them.
inline std::vector<std::string> wrongChoices(const QuizViewController& quiz, const Sign& sign) {
    std::vector<std::string> wrong;
    for (const auto& text : quiz.shuffledOptions().at(std::string(sign.id))) {
        if (text != sign.name) {
            wrong.push_back(text);
        }
    }
    return wrong;
}
