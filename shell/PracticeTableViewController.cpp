#include "shell/PracticeTableViewController.h"

#include "catalogue/AppData.h"
#include "catalogue/AppStats.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITableView.h"
#include "quiz/ScenarioViewController.h"
#include "shell/TopicPartTableViewCell.h"
#include "shell/TopicTableViewCell.h"
#include "ui/NibRegistration.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr std::size_t signsPerPart = 20;

const std::vector<NibViewClass>& cellClasses() {
    static const std::vector<NibViewClass> classes = {NibViewClass::of<TopicTableViewCell>(),
                                                      NibViewClass::of<TopicPartTableViewCell>()};
    return classes;
}

} // namespace

PracticeTableViewController::PracticeTableViewController() {
    setTitle("Тренировка");
    navigationItem().setLargeTitleDisplayMode(UINavigationItem::LargeTitleDisplayMode::always);
    navigationItem().setBackButtonTitle("Тренировка");
    navigationItem().setBackButtonDisplayMode(UINavigationItem::BackButtonDisplayMode::generic);
}

void PracticeTableViewController::setTopicsData(
    std::vector<std::shared_ptr<TopicData>> topicsData) {
    topicsData_ = std::move(topicsData);
}

void PracticeTableViewController::setTableCells(std::vector<Cell> tableCells) {
    tableCells_ = std::move(tableCells);
}

void PracticeTableViewController::updateTopicsData() {
    std::map<std::int64_t, std::shared_ptr<TopicData>> byIndex;
    for (const Sign& sign : AppData::shared().signs) {
        auto& record = byIndex[sign.topic.index];
        if (!record) {
            record = std::make_shared<TopicData>(sign.topic);
        }
        record->signs.push_back(sign);
    }
    std::vector<std::shared_ptr<TopicData>> records;
    records.reserve(byIndex.size());
    for (auto& [index, record] : byIndex) {
        records.push_back(std::move(record));
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a->topic.index < b->topic.index; });
    topicsData_ = std::move(records);

    const AppStats::AnswerMap& streaks = AppStats::shared().lastCorrectCount();
    for (const auto& record : topicsData_) {
        for (const Sign& sign : record->signs) {
            if (record->partsData.empty() ||
                record->partsData.back()->signs.size() == signsPerPart) {
                record->partsData.push_back(std::make_shared<TopicData::PartData>());
            }
            TopicData::PartData& part = *record->partsData.back();
            part.signs.push_back(sign);
            auto entry = streaks.find(sign.id);
            if (entry != streaks.end() && entry->second >= 1) {
                ++part.correctCount;
            } else {
                record->completed = false;
            }
        }
    }
}

void PracticeTableViewController::reloadData() {
    updateTopicsData();
    tableCells_.clear();
    for (std::size_t i = 0; i < topicsData_.size(); ++i) {
        tableCells_.push_back(TopicCell{{TopicCellType::Default{NSInteger(i)}}});
        for (std::size_t j = 0; j < topicsData_[i]->partsData.size(); ++j) {
            tableCells_.push_back(TopicPartCell{NSInteger(i), NSInteger(j), false});
        }
    }
    tableCells_.push_back(TopicCell{{TopicCellType::Final{}}});
    tableView()->reloadData();
}

void PracticeTableViewController::viewDidLoad() {
    ReadableTableViewController::viewDidLoad();
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::none);
    registerNibs(*tableView(), cellClasses());
}

void PracticeTableViewController::viewWillAppear(bool animated) {
    ReadableTableViewController::viewWillAppear(animated);
    traitCollectionDidChange(nullptr);
    reloadData();
}

NSInteger PracticeTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return NSInteger(tableCells_.size());
}

std::shared_ptr<UITableViewCell>
PracticeTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                   const NSIndexPath& indexPath) {
    // A reused cell takes its new look at once, not by animation.
    UIView::setAnimationsEnabled(false);
    std::shared_ptr<UITableViewCell> result;
    const Cell& row = tableCells_.at(std::size_t(indexPath.row()));
    if (const auto* topicRow = std::get_if<TopicCell>(&row)) {
        auto cell = std::static_pointer_cast<TopicTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier("TopicTableViewCell", indexPath));
        if (const auto* topic = std::get_if<TopicCellType::Default>(&topicRow->type.value)) {
            const TopicData& data = *topicsData_.at(std::size_t(topic->topicIndex));
            cell->setCompleted(data.completed);
            cell->separatorView.lock()->setHidden(false);
            cell->lineView.lock()->setHidden(false);
            cell->titleLabel.lock()->setText(std::to_string(topic->topicIndex + 1) + ". " +
                                             std::string(data.topic.title));
        } else {
            cell->setCompleted(AppStats::shared().correctCount() ==
                               std::int64_t(AppData::shared().signs.size()));
            cell->separatorView.lock()->setHidden(true);
            cell->lineView.lock()->setHidden(true);
            cell->titleLabel.lock()->setText("Обучение завершено");
        }
        result = cell;
    } else {
        const auto& part = std::get<TopicPartCell>(row);
        const TopicData& data = *topicsData_.at(std::size_t(part.topicIndex));
        const TopicData::PartData& partData = *data.partsData.at(std::size_t(part.partIndex));
        auto cell = std::static_pointer_cast<TopicPartTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier("TopicPartTableViewCell", indexPath));
        bool lastPart = part.partIndex == NSInteger(data.partsData.size()) - 1;
        cell->arrowImageView.lock()->setHidden(!lastPart);
        cell->setCompleted(data.completed);
        cell->titleLabel.lock()->setText(data.partsData.size() == 1
                                             ? std::string("Все знаки")
                                             : "Часть " + std::to_string(part.partIndex + 1));
        cell->setCounts(partData.correctCount, long(partData.signs.size()));
        cell->separatorView.lock()->setHidden(part.separatorHidden);
        result = cell;
    }
    UIView::setAnimationsEnabled(true);
    return result;
}

void PracticeTableViewController::didSelectRowAtIndexPath(UITableView&,
                                                          const NSIndexPath& indexPath) {
    // Topic rows and the closing row do nothing.
    const auto* part = std::get_if<TopicPartCell>(&tableCells_.at(std::size_t(indexPath.row())));
    auto navigation = navigationController();
    if (!part || !navigation) {
        return;
    }
    const TopicData& topic = *topicsData_.at(std::size_t(part->topicIndex));
    const auto& signs = topic.partsData.at(std::size_t(part->partIndex))->signs;
    navigation->pushViewController(
        ScenarioViewController::create(
            ScenarioViewController::Scenario::topic(std::string(topic.topic.title), signs)),
        true);
}
