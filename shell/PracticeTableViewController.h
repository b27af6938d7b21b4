#pragma once

#include "catalogue/Sign.h"
#include "catalogue/Topic.h"
#include "ui/ReadableTableViewController.h"
#include "ui/ScreenClass.h"

#include <memory>
#include <optional>
#include <variant>
#include <vector>

// "Тренировка": the catalogue by topic, each topic followed by its parts of at most 20 signs,
// with the learner's progress, and a closing row that is completed once every sign is learned.
// A part opens a training quiz over its signs. The content is rebuilt from the progress store on
// every appearance and whenever the table's margins or width change.
class PracticeTableViewController : public ReadableTableViewController, public ClassifiedScreen {
public:
    class TopicData {
    public:
        class PartData {
        public:
            std::vector<Sign> signs; // consecutive signs of the topic, at most 20
            long correctCount = 0;   // of these, the signs with a streak above 0
        };

        explicit TopicData(Topic topic)
            : topic(topic) {}

        Topic topic;
        std::vector<Sign> signs; // catalogue order
        std::vector<std::shared_ptr<PartData>> partsData;
        bool completed = true; // every sign has a streak above 0
    };

    // The topic row's kind: a topic by its position in `topicsData`, or the closing row.
    struct TopicCellType {
        struct Default {
            NSInteger topicIndex = 0;
            bool operator==(const Default&) const = default;
        };
        struct Final {
            bool operator==(const Final&) const = default;
        };
        std::variant<Default, Final> value;
        bool operator==(const TopicCellType&) const = default;
    };
    struct TopicCell {
        TopicCellType type;
        bool operator==(const TopicCell&) const = default;
    };
    struct TopicPartCell {
        NSInteger topicIndex = 0; // position in `topicsData`
        NSInteger partIndex = 0;  // position in that topic's `partsData`
        bool separatorHidden = false;
        bool operator==(const TopicPartCell&) const = default;
    };
    // One table row.
    using Cell = std::variant<TopicCell, TopicPartCell>;

    PracticeTableViewController();

    const std::vector<std::shared_ptr<TopicData>>& topicsData() const { return topicsData_; }
    void setTopicsData(std::vector<std::shared_ptr<TopicData>> topicsData);
    // Groups the catalogue by topic and into parts, and reads each sign's streak.
    void updateTopicsData();

    const std::vector<Cell>& tableCells() const { return tableCells_; }
    void setTableCells(std::vector<Cell> tableCells);
    void reloadData() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    ScreenClass screenClass() const override { return ScreenClass::practice; }
    std::optional<ScreenClass> directBaseScreenClass() const override { return std::nullopt; }

private:
    std::vector<std::shared_ptr<TopicData>> topicsData_;
    std::vector<Cell> tableCells_;
};
