#include "ShellTestSupport.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/storekit/SKStoreProductViewController.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIApplicationNotifications.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "prompts/AppStore.h"
#include "quiz/MarathonViewController.h"
#include "quiz/ScenarioViewController.h"
#include "shell/AppDelegate.h"
#include "shell/BasicTileTableViewCell.h"
#include "shell/FeatureTableViewCell.h"
#include "shell/LargeTitleTableViewCell.h"
#include "shell/MainNavigationController.h"
#include "shell/MainTableViewController.h"
#include "shell/PracticeTableViewController.h"
#include "shell/SettingsTableViewController.h"

namespace {

using Menu = MainTableViewController;
using Tile = Menu::BasicTileCellType;
using Feature = Menu::FeatureCellType;

class MainTableViewControllerTest : public ShellTest {
protected:
    // The program as it starts: the delegate, its navigation controller and the menu at its root.
    void launch(WindowConfiguration configuration = {.size = {390, 1200}, .scale = 2}) {
        AppDelegate::registerClass();
        driver = std::make_unique<TestDriver>(configuration);
        driver->startApplication(AppDelegate::className);
        navigation = appDelegateShared()->mainNavigationController;
        menu = std::dynamic_pointer_cast<Menu>(navigation->viewControllers().front());
        ASSERT_TRUE(menu);
        SKStoreProductViewController::waitForBackgroundLoads();
        driver->settle();
    }

    std::shared_ptr<UITableViewCell> row(NSInteger index) {
        return menu->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0));
    }
    std::shared_ptr<BasicTileTableViewCell> tile(NSInteger index) {
        return std::dynamic_pointer_cast<BasicTileTableViewCell>(row(index));
    }
    // What a tile shows: title, counter, its text and the accessory, one line each.
    std::string shownTile(NSInteger index) {
        auto cell = tile(index);
        std::string counter = cell->counterValueLabel.lock()->isHidden()
                                  ? "-"
                                  : cell->counterValueLabel.lock()->text();
        return cell->titleLabel.lock()->text() + "|" + counter + "|" +
               cell->counterTextLabel.lock()->text() + "|" +
               cell->accessoryTextLabel.lock()->text();
    }
    void enterForeground() {
        NSNotificationCenter::defaultCenter().postNotificationName(
            UIApplicationWillEnterForegroundNotification);
        driver->settle();
    }

    std::unique_ptr<TestDriver> driver;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<Menu> menu;
};

const std::vector<Menu::Cell> tail = {
    Menu::LargeTitleCell{"Дополнительно"},
    Menu::FeatureCell{Feature::all, false},
    Menu::FeatureCell{Feature::marathon, false},
    Menu::FeatureCell{Feature::favorites, true},
};

TEST_F(MainTableViewControllerTest, RowsFollowWhichCompanionAppsAreInstalled) {
    struct Case {
        bool tavrix;
        bool olvemar;
        std::vector<Tile> companionTiles;
    };
    const Case cases[] = {
        {true, true, {}},
        {false, true, {Tile::tavrix}},
        {true, false, {Tile::olvemar}},
        {false, false, {Tile::tavrix, Tile::olvemar}},
    };
    launch();
    for (const Case& c : cases) {
        for (const char* scheme : {"kovrel52.Tavrix", "kovrel52.Olvemar"}) {
            opener->uninstallScheme(scheme);
        }
        if (c.tavrix) {
            opener->installScheme("kovrel52.Tavrix");
        }
        if (c.olvemar) {
            opener->installScheme("kovrel52.Olvemar");
        }
        enterForeground();
        std::vector<Menu::Cell> expected = {Menu::BasicTileCell{Tile::practice},
                                            Menu::BasicTileCell{Tile::mistakes}};
        for (Tile companion : c.companionTiles) {
            expected.push_back(Menu::BasicTileCell{companion});
        }
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(menu->tableCells(), expected) << c.tavrix << c.olvemar;
        EXPECT_EQ(menu->tableView()->numberOfRowsInSection(0), NSInteger(expected.size()));
        EXPECT_EQ(driver->viewWithText("Билеты ПДД") != nullptr, !c.tavrix);
        EXPECT_EQ(driver->viewWithText("Справочник ПДД") != nullptr, !c.olvemar);
        EXPECT_TRUE(driver->viewWithText("Избранное"));
    }
}

TEST_F(MainTableViewControllerTest, TilesCountInRussian) {
    opener->installScheme("kovrel52.Tavrix");
    opener->installScheme("kovrel52.Olvemar");
    launch();
    EXPECT_EQ(shownTile(0), "Тренировка|0|вопросов\nиз 186 сдано|");
    EXPECT_EQ(shownTile(1), "Мои ошибки|0|вопросов\nна повторение|");
    struct Case {
        std::size_t n;
        const char* practice;
        const char* mistakes;
    };
    const Case cases[] = {
        {1, "вопрос\nиз 186 сдан", "вопрос\nна повторение"},
        {2, "вопроса\nиз 186 сдано", "вопроса\nна повторение"},
        {5, "вопросов\nиз 186 сдано", "вопросов\nна повторение"},
        {11, "вопросов\nиз 186 сдано", "вопросов\nна повторение"},
        {21, "вопрос\nиз 186 сдан", "вопрос\nна повторение"},
        {22, "вопроса\nиз 186 сдано", "вопроса\nна повторение"},
        {111, "вопросов\nиз 186 сдано", "вопросов\nна повторение"},
        {186, "вопросов\nиз 186 сдано", "вопросов\nна повторение"},
    };
    for (const Case& c : cases) {
        for (std::int64_t streak : {2, 0}) {
            std::vector<std::pair<std::size_t, std::int64_t>> streaks;
            for (std::size_t i = 0; i < c.n; ++i) {
                streaks.push_back({i, streak});
            }
            setStreaks(streaks);
            enterForeground();
            std::string n = std::to_string(c.n);
            if (streak) {
                EXPECT_EQ(shownTile(0), "Тренировка|" + n + "|" + c.practice + "|");
            } else {
                EXPECT_EQ(shownTile(1), "Мои ошибки|" + n + "|" + c.mistakes + "|");
            }
        }
    }
}

TEST_F(MainTableViewControllerTest, AStoreSheetClosedAfterInstallingLeavesTheTileReadingOpen) {
    launch();
    ASSERT_TRUE(driver->tapText("Справочник ПДД"));
    driver->settle();
    EXPECT_EQ(events(), std::vector<std::string>{"open_rules terget=store"});
    EXPECT_EQ(navigation->presentedViewController(),
              AppStore::shared()->olvemarProductViewController);
    EXPECT_TRUE(opener->openedURLs().empty());

    opener->installScheme("kovrel52.Olvemar");
    ASSERT_TRUE(driver->tapText("Готово"));
    driver->settle();
    EXPECT_FALSE(navigation->presentedViewController());
    // Reloaded in place, not rebuilt: the tile stays until the next rebuild.
    EXPECT_EQ(shownTile(3), "Справочник ПДД|-|Пригодится\nкаждому водителю|ОТКРЫТЬ");
    EXPECT_EQ(shownTile(2), "Билеты ПДД|-|Подготовка к\nэкзамену на права|ЗАГРУЗИТЬ");

    ASSERT_TRUE(driver->tapText("Справочник ПДД"));
    driver->settle();
    EXPECT_EQ(events(),
              (std::vector<std::string>{"open_rules terget=store", "open_rules terget=app"}));
    EXPECT_EQ(opener->openedURLs(), std::vector<std::string>{"kovrel52.Olvemar://"});
    EXPECT_FALSE(navigation->presentedViewController());

    enterForeground();
    EXPECT_FALSE(driver->viewWithText("Справочник ПДД"));
}

TEST_F(MainTableViewControllerTest, TheExamAppTileOpensItsSheetOrTheApp) {
    launch();
    ASSERT_TRUE(driver->tapText("Билеты ПДД"));
    driver->settle();
    EXPECT_EQ(navigation->presentedViewController(),
              AppStore::shared()->tavrixProductViewController);
    ASSERT_TRUE(driver->tapText("Готово"));
    driver->settle();
    EXPECT_EQ(shownTile(2), "Билеты ПДД|-|Подготовка к\nэкзамену на права|ЗАГРУЗИТЬ");
    opener->installScheme("kovrel52.Tavrix");
    ASSERT_TRUE(driver->tapText("Билеты ПДД"));
    driver->settle();
    EXPECT_EQ(events(),
              (std::vector<std::string>{"open_tavrix terget=store", "open_tavrix terget=app"}));
    EXPECT_EQ(opener->openedURLs(), std::vector<std::string>{"kovrel52.Tavrix://"});
}

TEST_F(MainTableViewControllerTest, RebuildsOnForegroundOnlyWhileShown) {
    launch();
    setStreaks({{0, 1}});
    enterForeground();
    EXPECT_EQ(tile(0)->counterValueLabel.lock()->text(), "1");

    ASSERT_TRUE(driver->tapText("Тренировка"));
    driver->settle();
    ASSERT_TRUE(
        std::dynamic_pointer_cast<PracticeTableViewController>(navigation->topViewController()));
    opener->installScheme("kovrel52.Tavrix");
    enterForeground();
    EXPECT_EQ(menu->tableCells().size(), 8u); // not rebuilt behind the practice list

    setStreaks({{0, 1}, {1, 1}, {2, 0}});
    navigation->popViewControllerAnimated(false);
    driver->settle();
    EXPECT_EQ(menu->tableCells().size(), 7u);
    EXPECT_EQ(shownTile(0), "Тренировка|2|вопроса\nиз 186 сдано|");
    EXPECT_EQ(shownTile(1), "Мои ошибки|1|вопрос\nна повторение|");
}

TEST_F(MainTableViewControllerTest, RebuildsWhenTheWidthChanges) {
    launch();
    opener->installScheme("kovrel52.Tavrix");
    menu->view()->setNeedsLayout();
    driver->advance(0.1);
    EXPECT_EQ(menu->tableCells().size(), 8u);
    driver->window().setSize({1024, 1200});
    driver->settle();
    EXPECT_EQ(menu->tableCells().size(), 7u);
    EXPECT_TRUE(menu->tableView()->cellLayoutMarginsFollowReadableWidth());
    EXPECT_EQ(menu->layout().width, 1024);
}

TEST_F(MainTableViewControllerTest, SettingsStopsTheScrollingAndOpens) {
    launch({.size = {390, 600}, .scale = 2});
    driver->drag({195, 550}, {195, 150}, 0.1);
    auto table = menu->tableView();
    ASSERT_TRUE(table->isDecelerating());
    ASSERT_TRUE(driver->tapText("Настройки"));
    CGPoint stopped = table->contentOffset();
    EXPECT_FALSE(table->isDecelerating());
    driver->settle();
    EXPECT_EQ(table->contentOffset(), stopped);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<SettingsTableViewController>(navigation->topViewController()));
}

TEST_F(MainTableViewControllerTest, TitleRowDoesNothingAndOnlyTheLastRowHasNoSeparator) {
    launch();
    ASSERT_TRUE(driver->tapText("Дополнительно"));
    driver->settle();
    EXPECT_EQ(navigation->topViewController(), menu);
    EXPECT_FALSE(navigation->presentedViewController());
    auto all = std::dynamic_pointer_cast<FeatureTableViewCell>(row(5));
    auto favourites = std::dynamic_pointer_cast<FeatureTableViewCell>(row(7));
    ASSERT_TRUE(all && favourites);
    EXPECT_FALSE(all->separatorView.lock()->isHidden());
    EXPECT_TRUE(favourites->separatorView.lock()->isHidden());
    EXPECT_EQ(favourites->titleLabel.lock()->text(), "Избранное");
    EXPECT_EQ(favourites->subtitleLabel.lock()->text(), "Вопросы которые Вы\nдобавили в избранное");
    EXPECT_NEAR(all->separatorView.lock()->frame().size.height, 0.5, 1e-9);
    auto title = std::dynamic_pointer_cast<LargeTitleTableViewCell>(row(4));
    EXPECT_EQ(title->titleLabel.lock()->font().pointSize(),
              UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle).pointSize());
    EXPECT_EQ(menu->navigationItem().backButtonTitle(), "Главное меню");
}

TEST_F(MainTableViewControllerTest, APressedTileFadesAndShrinksThenComesBack) {
    launch();
    auto cell = tile(0);
    auto tileView = cell->tileView.lock();
    CGRect frame = TestDriver::frameInWindow(*cell);
    CGPoint middle{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    driver->touchDown(middle);
    driver->advance(0.4);
    EXPECT_NEAR(tileView->presentation().alpha, 0.7, 1e-6);
    EXPECT_NEAR(tileView->presentation().transform.a, 0.97, 1e-6);
    driver->touchUp(middle);
    driver->settle();
    EXPECT_NEAR(tileView->presentation().alpha, 1, 1e-9);
    EXPECT_NEAR(tileView->presentation().transform.a, 1, 1e-9);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<PracticeTableViewController>(navigation->topViewController()));
}

TEST_F(MainTableViewControllerTest, EmptyMistakesAndFavouritesExplainThemselves) {
    launch();
    struct Case {
        const char* row;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"Мои ошибки", "Нет ошибок", "Вернитесь сюда, когда ошибетесь в процессе тестирования."},
        {"Избранное", "Нет избранного",
         "Чтобы добавить вопрос в избранное, нажмите на флажок в правом верхнем углу экрана."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(driver->tapText(c.row));
        driver->settle();
        auto alert =
            std::dynamic_pointer_cast<UIAlertController>(navigation->presentedViewController());
        ASSERT_TRUE(alert) << c.row;
        EXPECT_EQ(alert->preferredStyle(), UIAlertControllerStyle::alert);
        EXPECT_EQ(alert->alertTitle(), c.title);
        EXPECT_EQ(alert->message(), c.message);
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions()[0]->style(), UIAlertActionStyle::cancel);
        ASSERT_TRUE(driver->tapText("Закрыть"));
        driver->settle();
        EXPECT_FALSE(navigation->presentedViewController());
        EXPECT_EQ(navigation->topViewController(), menu);
    }
}

TEST_F(MainTableViewControllerTest, EveryModeOpensFromTheMenu) {
    setStreaks({{3, 0}});
    AppStats::shared().setFavorites({"1.1"});
    using Kind = Scenario::Kind;
    struct Case {
        const char* row;
        std::optional<Kind> scenario; // none: the marathon
    };
    const Case cases[] = {
        {"Мои ошибки", Kind::mistakes},
        {"Все знаки", Kind::all},
        {"Избранное", Kind::favorites},
        {"Режим марафон", std::nullopt},
    };
    for (const Case& c : cases) {
        launch(); // afresh each time: the way back from a quiz is not what this is about
        ASSERT_TRUE(driver->tapText(c.row)) << c.row;
        driver->advance(1);
        auto top = navigation->topViewController();
        if (c.scenario) {
            auto quiz = std::dynamic_pointer_cast<ScenarioViewController>(top);
            ASSERT_TRUE(quiz) << c.row;
            EXPECT_EQ(quiz->scenario().kind(), *c.scenario);
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<MarathonViewController>(top));
        }
        driver.reset();
    }
}

// The counter's three looks, and a reused cell keeping nothing of its last one.
TEST(BasicTileTableViewCellTest, CounterShowsTheNumberThePercentOrNothing) {
    TestDriver driver;
    UINib::registerViewClass<BasicTileTableViewCell>();
    auto nib = UINib::nibWithNibName("BasicTileTableViewCell");
    auto cell = std::dynamic_pointer_cast<BasicTileTableViewCell>(
        nib->instantiateWithOwner(nullptr).front());
    ASSERT_TRUE(cell);
    auto stack = cell->counterStackView.lock();
    auto value = cell->counterValueLabel.lock();
    auto percent = cell->counterPercentLabel.lock();
    struct Case {
        std::optional<bool> flag;
        bool valueShown;
        const char* text;
        CGFloat afterValue;
        bool percentShown;
        CGFloat afterPercent;
    };
    const Case cases[] = {
        {false, true, "0", 8, false, 0},
        {true, true, "0", 2, true, 8},
        {std::nullopt, false, "", 0, false, 0},
    };
    for (const Case& c : cases) {
        cell->setCounter(0, c.flag);
        EXPECT_EQ(!value->isHidden(), c.valueShown);
        EXPECT_EQ(value->text(), c.text);
        EXPECT_EQ(stack->customSpacingAfterView(value), c.afterValue);
        EXPECT_EQ(!percent->isHidden(), c.percentShown);
        EXPECT_EQ(stack->customSpacingAfterView(percent), c.afterPercent);
    }
    EXPECT_EQ(cell->tileView.lock()->layer().cornerRadius(), 12);
    EXPECT_TRUE(cell->tileView.lock()->clipsToBounds());
}

} // namespace
