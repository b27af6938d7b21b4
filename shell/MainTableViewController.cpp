#include "shell/MainTableViewController.h"

#include "catalogue/AppData.h"
#include "catalogue/AppStats.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSURL.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationNotifications.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITableView.h"
#include "prompts/AppStore.h"
#include "quiz/MarathonViewController.h"
#include "quiz/ScenarioViewController.h"
#include "services/AppMetrics.h"
#include "shell/AppDelegate.h"
#include "shell/BasicTileTableViewCell.h"
#include "shell/FeatureTableViewCell.h"
#include "shell/LargeTitleTableViewCell.h"
#include "shell/MainNavigationController.h"
#include "shell/PluralForm.h"
#include "shell/PracticeTableViewController.h"
#include "shell/SettingsTableViewController.h"
#include "ui/AppColors.h"
#include "ui/NibRegistration.h"

namespace {

constexpr const char* tavrixURL = "kovrel52.Tavrix://";
constexpr const char* olvemarURL = "kovrel52.Olvemar://";

const std::vector<NibViewClass>& cellClasses() {
    static const std::vector<NibViewClass> classes = {NibViewClass::of<BasicTileTableViewCell>(),
                                                      NibViewClass::of<LargeTitleTableViewCell>(),
                                                      NibViewClass::of<FeatureTableViewCell>()};
    return classes;
}

bool canOpen(const char* url) {
    auto parsed = NSURL::URLWithString(url);
    return parsed && UIApplication::sharedApplication()->canOpenURL(*parsed);
}

struct FeatureLook {
    const char* image;
    const char* title;
    const char* subtitle;
};

FeatureLook featureLook(MainTableViewController::FeatureCellType type) {
    using Type = MainTableViewController::FeatureCellType;
    switch (type) {
    case Type::all:
        return {"MainIconCar", "Все знаки", "Все имеющиеся знаки\nбез ограничений"};
    case Type::marathon:
        return {"MainIconStoplight", "Режим марафон", "По 10 секунд на вопрос\nдо первой ошибки"};
    case Type::favorites:
        return {"MainIconFav", "Избранное", "Вопросы которые Вы\nдобавили в избранное"};
    }
    return {};
}

void configureTile(BasicTileTableViewCell& cell, MainTableViewController::BasicTileCellType type) {
    using Type = MainTableViewController::BasicTileCellType;
    const AppStats& stats = AppStats::shared();
    std::string title, counterText, image, accessory;
    UIColor colour = appBlueColor();
    switch (type) {
    case Type::practice: {
        std::string total = std::to_string(AppData::shared().signs.size());
        title = "Тренировка";
        cell.setCounter(long(stats.correctCount()), false);
        counterText =
            pluralForm(stats.correctCount(), "вопрос\nиз " + total + " сдан",
                       "вопроса\nиз " + total + " сдано", "вопросов\nиз " + total + " сдано");
        image = "TileIconQuestion";
        break;
    }
    case Type::mistakes:
        title = "Мои ошибки";
        cell.setCounter(long(stats.mistakesCount()), false);
        counterText = pluralForm(stats.mistakesCount(), "вопрос\nна повторение",
                                 "вопроса\nна повторение", "вопросов\nна повторение");
        image = "TileIconAlert";
        colour = appRedColor();
        break;
    case Type::tavrix:
        title = "Билеты ПДД";
        cell.setCounter(0, std::nullopt);
        counterText = "Подготовка к\nэкзамену на права";
        image = "TileIconLearn";
        accessory = canOpen(tavrixURL) ? "ОТКРЫТЬ" : "ЗАГРУЗИТЬ";
        colour = appGreenColor();
        break;
    case Type::olvemar:
        title = "Справочник ПДД";
        cell.setCounter(0, std::nullopt);
        counterText = "Пригодится\nкаждому водителю";
        image = "TileIconBook";
        accessory = canOpen(olvemarURL) ? "ОТКРЫТЬ" : "ЗАГРУЗИТЬ";
        colour = appOrangeColor();
        break;
    }
    cell.titleLabel.lock()->setText(title);
    cell.counterTextLabel.lock()->setText(counterText);
    cell.iconImageView.lock()->setImage(UIImage::imageNamed(image));
    cell.accessoryTextLabel.lock()->setText(accessory);
    cell.tileView.lock()->setBackgroundColor(colour);
}

} // namespace

MainTableViewController::MainTableViewController() {
    setTitle("Vored");
    UINavigationItem& item = navigationItem();
    item.setLargeTitleDisplayMode(UINavigationItem::LargeTitleDisplayMode::always);
    item.setBackButtonTitle("Главное меню");
    item.setBackButtonDisplayMode(UINavigationItem::BackButtonDisplayMode::generic);
    item.setRightBarButtonItem(std::make_shared<UIBarButtonItem>(
        "Настройки", UIBarButtonItemStyle::plain,
        UIBarButtonItem::targetAction(this, &MainTableViewController::settingsBarButtonTap)));
}

void MainTableViewController::setTableCells(std::vector<Cell> tableCells) {
    tableCells_ = std::move(tableCells);
}

void MainTableViewController::reloadData() {
    tableCells_.clear();
    tableCells_.push_back(BasicTileCell{BasicTileCellType::practice});
    tableCells_.push_back(BasicTileCell{BasicTileCellType::mistakes});
    if (!canOpen(tavrixURL)) {
        tableCells_.push_back(BasicTileCell{BasicTileCellType::tavrix});
    }
    if (!canOpen(olvemarURL)) {
        tableCells_.push_back(BasicTileCell{BasicTileCellType::olvemar});
    }
    tableCells_.push_back(LargeTitleCell{"Дополнительно"});
    tableCells_.push_back(FeatureCell{FeatureCellType::all, false});
    tableCells_.push_back(FeatureCell{FeatureCellType::marathon, false});
    tableCells_.push_back(FeatureCell{FeatureCellType::favorites, true});
    tableView()->reloadData();
}

void MainTableViewController::settingsBarButtonTap() {
    auto table = tableView();
    // Stops a running deceleration where it is before the screen changes.
    table->setContentOffset(table->contentOffset(), false);
    if (auto navigation = navigationController()) {
        navigation->pushViewController(std::make_shared<SettingsTableViewController>(), true);
    }
}

void MainTableViewController::viewDidLoad() {
    ReadableTableViewController::viewDidLoad();
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::none);
    registerNibs(*tableView(), cellClasses());
}

void MainTableViewController::viewWillAppear(bool animated) {
    ReadableTableViewController::viewWillAppear(animated);
    auto self = std::static_pointer_cast<MainTableViewController>(shared_from_this());
    NSNotificationCenter::defaultCenter().addObserver(self, &MainTableViewController::reloadData,
                                                      UIApplicationWillEnterForegroundNotification);
    traitCollectionDidChange(nullptr);
    reloadData();
}

void MainTableViewController::viewWillDisappear(bool animated) {
    ReadableTableViewController::viewWillDisappear(animated);
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

NSInteger MainTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return NSInteger(tableCells_.size());
}

std::shared_ptr<UITableViewCell>
MainTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                               const NSIndexPath& indexPath) {
    // A reused cell takes its new texts, images and colours at once, not by animation.
    UIView::setAnimationsEnabled(false);
    std::shared_ptr<UITableViewCell> result;
    const Cell& row = tableCells_.at(std::size_t(indexPath.row()));
    if (const auto* title = std::get_if<LargeTitleCell>(&row)) {
        auto cell = std::static_pointer_cast<LargeTitleTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier("LargeTitleTableViewCell", indexPath));
        cell->titleLabel.lock()->setText(std::string(title->title));
        result = cell;
    } else if (const auto* feature = std::get_if<FeatureCell>(&row)) {
        auto cell = std::static_pointer_cast<FeatureTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier("FeatureTableViewCell", indexPath));
        FeatureLook look = featureLook(feature->type);
        cell->iconImageView.lock()->setImage(UIImage::imageNamed(look.image));
        cell->titleLabel.lock()->setText(look.title);
        cell->subtitleLabel.lock()->setText(look.subtitle);
        cell->separatorView.lock()->setHidden(feature->separatorHidden);
        result = cell;
    } else {
        auto cell = std::static_pointer_cast<BasicTileTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier("BasicTileTableViewCell", indexPath));
        configureTile(*cell, std::get<BasicTileCell>(row).type);
        result = cell;
    }
    UIView::setAnimationsEnabled(true);
    return result;
}

void MainTableViewController::didSelectRowAtIndexPath(UITableView& tableView,
                                                      const NSIndexPath& indexPath) {
    const Cell& row = tableCells_.at(std::size_t(indexPath.row()));
    auto navigation = navigationController();
    if (const auto* tile = std::get_if<BasicTileCell>(&row)) {
        switch (tile->type) {
        case BasicTileCellType::practice:
            if (navigation) {
                navigation->pushViewController(std::make_shared<PracticeTableViewController>(),
                                               true);
            }
            break;
        case BasicTileCellType::mistakes:
            if (auto quiz =
                    ScenarioViewController::create(ScenarioViewController::Scenario::mistakes())) {
                if (navigation) {
                    navigation->pushViewController(quiz, true);
                }
            } else {
                showAlert("Нет ошибок", "Вернитесь сюда, когда ошибетесь в процессе тестирования.");
            }
            break;
        case BasicTileCellType::tavrix:
        case BasicTileCellType::olvemar:
            openCompanionApp(tableView, tile->type);
            break;
        }
    } else if (const auto* feature = std::get_if<FeatureCell>(&row)) {
        switch (feature->type) {
        case FeatureCellType::all:
            if (navigation) {
                navigation->pushViewController(
                    ScenarioViewController::create(ScenarioViewController::Scenario::all()), true);
            }
            break;
        case FeatureCellType::marathon:
            if (navigation) {
                navigation->pushViewController(std::make_shared<MarathonViewController>(), true);
            }
            break;
        case FeatureCellType::favorites:
            if (auto quiz =
                    ScenarioViewController::create(ScenarioViewController::Scenario::favorites())) {
                if (navigation) {
                    navigation->pushViewController(quiz, true);
                }
            } else {
                showAlert("Нет избранного", "Чтобы добавить вопрос в избранное, нажмите на флажок "
                                            "в правом верхнем углу экрана.");
            }
            break;
        }
    }
}

void MainTableViewController::openCompanionApp(UITableView& tableView, BasicTileCellType type) {
    bool tavrix = type == BasicTileCellType::tavrix;
    auto url = NSURL::URLWithString(tavrix ? tavrixURL : olvemarURL);
    auto report = [tavrix](std::string_view target) {
        if (tavrix) {
            AppMetrics::shared().reportOpenTavrix(target);
        } else {
            AppMetrics::shared().reportOpenRules(target);
        }
    };
    auto application = UIApplication::sharedApplication();
    if (url && application->canOpenURL(*url)) {
        report("app");
        application->openURL(*url);
        return;
    }
    report("store");
    auto store = AppStore::shared();
    std::weak_ptr<MainTableViewController> weakSelf =
        std::static_pointer_cast<MainTableViewController>(shared_from_this());
    auto table = std::static_pointer_cast<UITableView>(tableView.sharedFromThis());
    store->productPresentationCompletion = [weakSelf, table, type] {
        if (auto self = weakSelf.lock()) {
            self->reloadTileRows(*table, type);
        }
    };
    auto sheet = tavrix ? store->tavrixProductViewController : store->olvemarProductViewController;
    appDelegateShared()->mainNavigationController->presentViewController(sheet, true);
}

void MainTableViewController::reloadTileRows(UITableView& tableView, BasicTileCellType type) {
    for (std::size_t i = 0; i < tableCells_.size(); ++i) {
        const auto* tile = std::get_if<BasicTileCell>(&tableCells_[i]);
        if (tile && tile->type == type) {
            tableView.reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(NSInteger(i), 0)},
                                             UITableViewRowAnimation::none);
        }
    }
}

void MainTableViewController::showAlert(std::string title, std::string message) {
    auto alert = UIAlertController::alertControllerWithTitle(std::move(title), std::move(message),
                                                             UIAlertControllerStyle::alert);
    alert->addAction(UIAlertAction::actionWithTitle("Закрыть", UIAlertActionStyle::cancel));
    presentViewController(alert, true);
}
