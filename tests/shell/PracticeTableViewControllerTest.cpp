#include "ShellTestSupport.h"

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIViewController.h"
#include "quiz/ScenarioViewController.h"
#include "shell/PracticeTableViewController.h"
#include "shell/TopicPartTableViewCell.h"
#include "shell/TopicTableViewCell.h"
#include "ui/AppColors.h"

#include <algorithm>
#include <map>

namespace {

// Tall enough that all 20 rows are on screen at once.
const WindowConfiguration tallWindow{.size = {390, 1400}, .scale = 2};

class PracticeTableViewControllerTest : public ShellTest {
protected:
    void show(WindowConfiguration configuration = tallWindow) {
        driver = std::make_unique<TestDriver>(configuration);
        practice = std::make_shared<PracticeTableViewController>();
        navigation = navigationWith(practice);
        driver->start(navigation);
        driver->settle();
    }

    std::shared_ptr<UITableViewCell> row(NSInteger index) {
        return practice->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0));
    }
    std::shared_ptr<TopicTableViewCell> topicRow(NSInteger index) {
        return std::dynamic_pointer_cast<TopicTableViewCell>(row(index));
    }
    std::shared_ptr<TopicPartTableViewCell> partRow(NSInteger index) {
        return std::dynamic_pointer_cast<TopicPartTableViewCell>(row(index));
    }

    // What a row shows: its title, and for a part its counts as "right/size".
    std::string shown(NSInteger index) {
        if (auto topic = topicRow(index)) {
            return topic->titleLabel.lock()->text();
        }
        auto part = partRow(index);
        return part->titleLabel.lock()->text() + " " + part->correctCountLabel.lock()->text() +
               "/" + part->questionsCountLabel.lock()->text();
    }
    std::vector<std::string> shownRows() {
        std::vector<std::string> rows;
        for (NSInteger i = 0; i < practice->tableView()->numberOfRowsInSection(0); ++i) {
            rows.push_back(shown(i));
        }
        return rows;
    }

    static bool looksCompleted(const TopicTableViewCell& cell) {
        return cell.iconView.lock()->backgroundColor() == appGreenColor() &&
               cell.lineView.lock()->backgroundColor() == appGreenColor() &&
               cell.iconImageView.lock()->image() == UIImage::imageNamed("ImageCheckmark");
    }
    static bool looksNotCompleted(const TopicTableViewCell& cell) {
        return cell.iconView.lock()->backgroundColor() == UIColor::systemGray3Color() &&
               cell.iconImageView.lock()->image() == UIImage::imageNamed("ImageCircle");
    }
    static bool partLooksCompleted(const TopicPartTableViewCell& cell) {
        return cell.lineView.lock()->backgroundColor() == appGreenColor() &&
               cell.arrowImageView.lock()->tintColor() == appGreenColor();
    }

    // Catalogue positions of the signs of a topic.
    static std::vector<std::size_t> signsOfTopic(std::int64_t topic) {
        std::vector<std::size_t> positions;
        const auto& signs = AppData::shared().signs;
        for (std::size_t i = 0; i < signs.size(); ++i) {
            if (signs[i].topic.index == topic) {
                positions.push_back(i);
            }
        }
        return positions;
    }

    std::unique_ptr<TestDriver> driver;
    std::shared_ptr<PracticeTableViewController> practice;
    std::shared_ptr<UINavigationController> navigation;
};

const std::vector<std::string> freshRows = {
    "1. Предупреждающие знаки",
    "Часть 1 0/20",
    "Часть 2 0/18",
    "2. Vored приоритета",
    "Все знаки 0/8",
    "3. Запрещающие знаки",
    "Часть 1 0/20",
    "Часть 2 0/17",
    "4. Предписывающие знаки",
    "Все знаки 0/17",
    "5. Vored особых предписаний",
    "Часть 1 0/20",
    "Часть 2 0/15",
    "6. Информационные знаки",
    "Все знаки 0/17",
    "7. Vored сервиса",
    "Все знаки 0/14",
    "8. Vored дополнительной информации",
    "Все знаки 0/20",
    "Обучение завершено",
};

TEST_F(PracticeTableViewControllerTest, FreshProgressShowsTwentyRowsNothingLearned) {
    show();
    EXPECT_TRUE(driver->viewWithText("Тренировка"));
    EXPECT_EQ(shownRows(), freshRows);
    for (NSInteger i = 0; i < 20; ++i) {
        if (auto topic = topicRow(i)) {
            EXPECT_TRUE(looksNotCompleted(*topic)) << "row " << i;
        } else {
            EXPECT_FALSE(partLooksCompleted(*partRow(i))) << "row " << i;
        }
    }
    EXPECT_TRUE(driver->viewWithText("Обучение завершено"));
    EXPECT_TRUE(topicRow(19)->lineView.lock()->isHidden());
    EXPECT_TRUE(topicRow(19)->separatorView.lock()->isHidden());
    EXPECT_FALSE(topicRow(0)->lineView.lock()->isHidden());
}

TEST_F(PracticeTableViewControllerTest, PartsShowTheirTopicsStateAndOnlyLastPartsHaveTheArrow) {
    // Topic 1 all right except its second sign: 19 of 20 and 18 of 18, and not completed.
    std::vector<std::pair<std::size_t, std::int64_t>> streaks;
    std::vector<std::size_t> topic1 = signsOfTopic(1);
    for (std::size_t k = 0; k < topic1.size(); ++k) {
        streaks.push_back({topic1[k], k == 1 ? 0 : 3});
    }
    // Topic 2 all right, one of them with no entry in topic 4 counts like a mistake.
    for (std::size_t position : signsOfTopic(2)) {
        streaks.push_back({position, 1});
    }
    std::vector<std::size_t> topic4 = signsOfTopic(4);
    for (std::size_t k = 1; k < topic4.size(); ++k) {
        streaks.push_back({topic4[k], 2});
    }
    setStreaks(streaks);
    show();

    EXPECT_EQ(shown(1), "Часть 1 19/20");
    EXPECT_EQ(shown(2), "Часть 2 18/18");
    EXPECT_TRUE(looksNotCompleted(*topicRow(0)));
    EXPECT_FALSE(partLooksCompleted(*partRow(1)));
    EXPECT_FALSE(partLooksCompleted(*partRow(2)));
    EXPECT_TRUE(looksCompleted(*topicRow(3)));
    EXPECT_TRUE(partLooksCompleted(*partRow(4)));
    EXPECT_EQ(shown(9), "Все знаки 16/17");
    EXPECT_TRUE(looksNotCompleted(*topicRow(8)));
    EXPECT_TRUE(looksNotCompleted(*topicRow(19)));

    EXPECT_TRUE(partRow(1)->arrowImageView.lock()->isHidden());
    EXPECT_FALSE(partRow(2)->arrowImageView.lock()->isHidden());
    EXPECT_FALSE(partRow(18)->arrowImageView.lock()->isHidden()); // topic 8: one part of 20
    EXPECT_EQ(shown(18), "Все знаки 0/20");
}

TEST_F(PracticeTableViewControllerTest, EverySignLearnedCompletesEveryTopicAndTheClosingRow) {
    std::vector<std::pair<std::size_t, std::int64_t>> streaks;
    for (std::size_t i = 0; i < AppData::shared().signs.size(); ++i) {
        streaks.push_back({i, 1});
    }
    setStreaks(streaks);
    // An id outside the catalogue counts for nothing.
    AppStats::AnswerMap map = AppStats::shared().lastCorrectCount();
    map["9.99"] = 4;
    AppStats::shared().setLastCorrectCount(map);
    show();

    for (NSInteger i = 0; i < 20; ++i) {
        if (auto topic = topicRow(i)) {
            EXPECT_TRUE(looksCompleted(*topic)) << "row " << i;
        } else {
            EXPECT_TRUE(partLooksCompleted(*partRow(i))) << "row " << i;
        }
    }
    EXPECT_EQ(shown(1), "Часть 1 20/20");
}

TEST_F(PracticeTableViewControllerTest, ClosingRowNeedsEveryCatalogueSign) {
    std::vector<std::pair<std::size_t, std::int64_t>> streaks;
    for (std::size_t i = 1; i < AppData::shared().signs.size(); ++i) {
        streaks.push_back({i, 1});
    }
    setStreaks(streaks);
    AppStats::AnswerMap map = AppStats::shared().lastCorrectCount();
    map["9.99"] = 4; // 186 entries above 0, one of them not a catalogue sign
    AppStats::shared().setLastCorrectCount(map);
    show();
    EXPECT_TRUE(looksNotCompleted(*topicRow(19)));
}

TEST_F(PracticeTableViewControllerTest, CountsAreCurrentWhenTheScreenComesBack) {
    show();
    auto other = std::make_shared<UIViewController>();
    navigation->pushViewController(other, false);
    driver->settle();
    setStreaks({{0, 1}, {1, 1}});
    navigation->popViewControllerAnimated(false);
    driver->settle();
    EXPECT_EQ(shown(1), "Часть 1 2/20");
}

TEST_F(PracticeTableViewControllerTest, RebuildsWhenTheWidthChangesButNotOnAPlainLayoutPass) {
    show();
    setStreaks({{0, 1}});
    practice->tableView()->setNeedsLayout();
    practice->view()->setNeedsLayout();
    driver->advance(0.1);
    EXPECT_EQ(shown(1), "Часть 1 0/20");

    driver->window().setSize({1024, 1400});
    driver->settle();
    EXPECT_EQ(shown(1), "Часть 1 1/20");
    EXPECT_TRUE(practice->tableView()->cellLayoutMarginsFollowReadableWidth());
}

TEST_F(PracticeTableViewControllerTest, APressedPartDimsAndComesBackFromWhereItWas) {
    show();
    auto part = partRow(1);
    auto highlight = part->highlightView.lock();
    CGRect frame = TestDriver::frameInWindow(*part);
    CGPoint middle{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    driver->touchDown(middle);
    driver->advance(0.3); // past the table's delayed highlight and the 0.1 s fade
    EXPECT_NEAR(highlight->alpha(), 0.3, 1e-9);
    EXPECT_NEAR(highlight->presentation().alpha, 0.3, 0.01);
    driver->touchUp(middle);
    driver->advance(0.15);
    double midway = highlight->presentation().alpha;
    EXPECT_GT(midway, 0.3);
    EXPECT_LT(midway, 1.0);
    driver->settle();
    EXPECT_NEAR(highlight->presentation().alpha, 1.0, 1e-9);
}

TEST_F(PracticeTableViewControllerTest, APartOpensAQuizOverItsSignsTopicRowsDoNothing) {
    show();
    ASSERT_TRUE(driver->tapText("1. Предупреждающие знаки"));
    ASSERT_TRUE(driver->tapText("Обучение завершено"));
    driver->settle();
    EXPECT_EQ(navigation->topViewController(), practice);

    ASSERT_TRUE(driver->tap(partRow(2)));
    driver->advance(1);
    auto quiz = std::dynamic_pointer_cast<ScenarioViewController>(navigation->topViewController());
    ASSERT_TRUE(quiz);
    EXPECT_EQ(quiz->scenario().kind(), Scenario::Kind::topic);
    EXPECT_EQ(quiz->scenario().topicTitle(), "Предупреждающие знаки");
    std::vector<std::string> ids;
    for (const Sign& sign : quiz->scenario().topicSigns()) {
        ids.emplace_back(sign.id);
    }
    std::vector<std::string> expected;
    std::vector<std::size_t> topic1 = signsOfTopic(1);
    for (std::size_t k = 20; k < topic1.size(); ++k) {
        expected.emplace_back(AppData::shared().signs[topic1[k]].id);
    }
    EXPECT_EQ(ids, expected);
}

TEST_F(PracticeTableViewControllerTest, SeparatorsAreOneDevicePixel) {
    for (CGFloat scale : {2.0, 3.0}) {
        WindowConfiguration configuration = tallWindow;
        configuration.scale = scale;
        show(configuration);
        EXPECT_NEAR(topicRow(0)->separatorView.lock()->frame().size.height, 1 / scale, 1e-9);
        EXPECT_NEAR(partRow(1)->separatorView.lock()->frame().size.height, 1 / scale, 1e-9);
        driver.reset();
    }
}

TEST_F(PracticeTableViewControllerTest, EveryRowIsReachableByWheelAndDrag) {
    show({.size = {320, 568}, .scale = 2});
    EXPECT_FALSE(driver->viewWithText("Обучение завершено"));
    for (int i = 0; i < 20; ++i) {
        driver->scroll({0, 120});
    }
    driver->settle();
    EXPECT_TRUE(driver->viewWithText("Обучение завершено"));
    driver->drag({160, 150}, {160, 500}, 0.3);
    driver->drag({160, 150}, {160, 500}, 0.3);
    driver->drag({160, 150}, {160, 500}, 0.3);
    driver->drag({160, 150}, {160, 500}, 0.3);
    driver->settle();
    EXPECT_TRUE(driver->viewWithText("1. Предупреждающие знаки"));
}

} // namespace
