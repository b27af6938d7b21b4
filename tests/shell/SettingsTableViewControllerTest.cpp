#include "ShellTestSupport.h"

#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIPopoverPresentationController.h"
#include "shell/ButtonGroupedTableViewCell.h"
#include "shell/SettingsTableViewController.h"
#include "shell/SwitchGroupedTableViewCell.h"

namespace {

using Settings = SettingsTableViewController;

class SettingsTableViewControllerTest : public ShellTest {
protected:
    void show(WindowConfiguration configuration = {.size = {390, 844}, .scale = 2}) {
        driver = std::make_unique<TestDriver>(configuration);
        navigation = navigationWith(std::make_shared<UIViewController>());
        driver->start(navigation);
        settings = std::make_shared<Settings>();
        navigation->pushViewController(settings, false);
        driver->settle();
    }

    std::shared_ptr<UISwitch> orderSwitch() {
        auto cell = std::dynamic_pointer_cast<SwitchGroupedTableViewCell>(
            settings->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        return cell->valueSwitch.lock();
    }
    std::shared_ptr<UIButton> resetButton() {
        auto cell = std::dynamic_pointer_cast<ButtonGroupedTableViewCell>(
            settings->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
        return cell->button.lock();
    }
    std::shared_ptr<UIAlertController> presentedSheet() {
        return std::dynamic_pointer_cast<UIAlertController>(navigation->presentedViewController());
    }
    void goBackAndForth() {
        navigation->popViewControllerAnimated(false);
        driver->settle();
        navigation->pushViewController(settings, false);
        driver->settle();
    }

    std::unique_ptr<TestDriver> driver;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<Settings> settings;
};

TEST_F(SettingsTableViewControllerTest, TwoSectionsWithFifteenPointGaps) {
    show();
    EXPECT_EQ(settings->tableData(),
              (std::vector<Settings::Section>{
                  {std::nullopt,
                   {Settings::SwitchCell{Settings::SwitchCellType::orderSigns}},
                   std::nullopt},
                  {Settings::Header{"ДАННЫЕ ПРИЛОЖЕНИЯ"},
                   {Settings::ButtonCell{Settings::ButtonCellType::clear}},
                   std::nullopt}}));
    EXPECT_EQ(settings->title(), "Настройки");
    for (const char* text :
         {"Сортировать вопросы по номеру знака", "ДАННЫЕ ПРИЛОЖЕНИЯ", "Сбросить прогресс"}) {
        EXPECT_TRUE(driver->viewWithText(text)) << text;
    }

    auto& table = *settings->tableView();
    CGRect first = table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    CGRect second = table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1));
    EXPECT_EQ(first.origin.y, 15);
    auto header = table.headerViewForSection(1);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame().origin.y, first.origin.y + first.size.height + 15);
    EXPECT_GT(header->frame().size.height, 15);
    EXPECT_EQ(second.origin.y, header->frame().origin.y + header->frame().size.height);
    EXPECT_EQ(table.contentSize().height, second.origin.y + second.size.height + 15);
    EXPECT_FALSE(table.headerViewForSection(0));
    EXPECT_FALSE(table.footerViewForSection(0));
    EXPECT_FALSE(table.footerViewForSection(1));
}

TEST_F(SettingsTableViewControllerTest, TheOrderSwitchIsWrittenAtOnceAndKept) {
    show();
    EXPECT_FALSE(orderSwitch()->isOn());
    ASSERT_TRUE(driver->tap(orderSwitch()));
    EXPECT_TRUE(AppSettings::shared().orderSigns());
    auto defaults = NSUserDefaults::standardUserDefaults();
    ASSERT_TRUE(defaults->synchronize());
    // A store over the file alone, as at the next launch.
    AppSettings reread(NSUserDefaults::defaultsWithFile(defaults->filePath()));
    EXPECT_TRUE(reread.orderSigns());

    goBackAndForth();
    EXPECT_TRUE(orderSwitch()->isOn());
    // Set up again on every appearance, the switch still acts once per tap.
    ASSERT_TRUE(driver->tap(orderSwitch()));
    EXPECT_FALSE(AppSettings::shared().orderSigns());
    EXPECT_EQ(events(), std::vector<std::string>{"show_settings"});
}

TEST_F(SettingsTableViewControllerTest, ShowSettingsIsReportedOncePerScreen) {
    show();
    goBackAndForth();
    goBackAndForth();
    EXPECT_EQ(events(), std::vector<std::string>{"show_settings"});
    navigation->pushViewController(std::make_shared<Settings>(), false);
    driver->settle();
    EXPECT_EQ(events(), (std::vector<std::string>{"show_settings", "show_settings"}));
}

TEST_F(SettingsTableViewControllerTest, ConfirmedResetClearsProgressOnly) {
    setStreaks({{0, 3}, {1, 0}, {2, 1}});
    AppStats& stats = AppStats::shared();
    stats.setTotalCorrectCount(42);
    stats.setMarathonScore(17);
    stats.setFavorites({"1.1", "3.24"});
    AppSettings::shared().setFontSize(21);
    AppSettings::shared().setOrderSigns(true);
    auto defaults = NSUserDefaults::standardUserDefaults();
    NSDate reviewDate = NSDate::dateWithTimeIntervalSinceReferenceDate(7e8);
    defaults->setObject(PropertyList::date(reviewDate), "reviewDate");
    show();

    ASSERT_TRUE(driver->tapText("Сбросить прогресс"));
    driver->settle();
    auto sheet = presentedSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->preferredStyle(), UIAlertControllerStyle::actionSheet);
    EXPECT_EQ(sheet->alertTitle(), "Сброс данных");
    EXPECT_EQ(sheet->message(), "Сбросить данные о пройденных темах и использованию приложения?");
    ASSERT_TRUE(driver->tapText("Подтвердить"));
    driver->settle();

    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(events(), (std::vector<std::string>{"show_settings", "trash_stats"}));
    EXPECT_EQ(stats.correctCount(), 0);
    EXPECT_EQ(stats.mistakesCount(), 0);
    EXPECT_TRUE(stats.lastCorrectCount().empty());
    EXPECT_EQ(stats.totalCorrectCount(), 0);
    EXPECT_EQ(stats.marathonScore(), 0);
    ASSERT_TRUE(defaults->synchronize());
    auto stored = NSUserDefaults::defaultsWithFile(defaults->filePath());
    EXPECT_EQ(stored->integerForKey("totalCorrectCount"), 0);
    EXPECT_EQ(stored->integerForKey("marathonScore"), 0);
    AppStats reread(stored);
    EXPECT_TRUE(reread.lastCorrectCount().empty());

    EXPECT_EQ(stats.favorites(), (std::vector<std::string>{"1.1", "3.24"}));
    EXPECT_EQ(AppSettings::shared().fontSize(), 21);
    EXPECT_TRUE(AppSettings::shared().orderSigns());
    EXPECT_EQ(stored->dateForKey("reviewDate"), reviewDate);
    AppSettings::shared().setFontSize(17);
}

TEST_F(SettingsTableViewControllerTest, CancellingTheSheetChangesNothing) {
    setStreaks({{0, 3}});
    AppStats::shared().setMarathonScore(5);
    show();
    for (bool outside : {false, true}) {
        ASSERT_TRUE(driver->tapText("Сбросить прогресс"));
        driver->settle();
        ASSERT_TRUE(presentedSheet());
        if (outside) {
            driver->tap(CGPoint{195, 100});
        } else {
            ASSERT_TRUE(driver->tapText("Отмена"));
        }
        driver->settle();
        EXPECT_FALSE(navigation->presentedViewController());
    }
    EXPECT_EQ(AppStats::shared().correctCount(), 1);
    EXPECT_EQ(AppStats::shared().marathonScore(), 5);
    EXPECT_EQ(events(), std::vector<std::string>{"show_settings"});
}

TEST_F(SettingsTableViewControllerTest, InTheRegularWidthTheSheetPointsAtTheButton) {
    show({.size = {1024, 768}, .scale = 2});
    EXPECT_TRUE(settings->tableView()->cellLayoutMarginsFollowReadableWidth());
    ASSERT_TRUE(driver->tapText("Сбросить прогресс"));
    driver->settle();
    auto sheet = presentedSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->popoverPresentationController());
    EXPECT_EQ(sheet->popoverPresentationController()->sourceView(), resetButton());
    ASSERT_TRUE(driver->tapText("Подтвердить"));
    driver->settle();
    EXPECT_EQ(events(), (std::vector<std::string>{"show_settings", "trash_stats"}));
}

} // namespace
