#include "shell/SettingsTableViewController.h"

#include "catalogue/AppSettings.h"
#include "catalogue/AppStats.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIPopoverPresentationController.h"
#include "platform/uikit/UITableView.h"
#include "services/AppMetrics.h"
#include "shell/BasicGroupedTableFooterView.h"
#include "shell/BasicGroupedTableHeaderView.h"
#include "shell/ButtonGroupedTableViewCell.h"
#include "shell/SwitchGroupedTableViewCell.h"
#include "ui/NibRegistration.h"

namespace {

// The space above a section without a header and below one without a footer.
constexpr CGFloat sectionGap = 15;

} // namespace

SettingsTableViewController::SettingsTableViewController()
    : UITableViewController(UITableViewStyle::insetGrouped) {
    setTitle("Настройки");
    navigationItem().setLargeTitleDisplayMode(UINavigationItem::LargeTitleDisplayMode::always);
    navigationItem().setBackButtonTitle("Настройки");
    navigationItem().setBackButtonDisplayMode(UINavigationItem::BackButtonDisplayMode::generic);
}

void SettingsTableViewController::setTableData(std::vector<Section> tableData) {
    tableData_ = std::move(tableData);
}

void SettingsTableViewController::reloadData() {
    tableData_ = {
        Section{std::nullopt, {SwitchCell{SwitchCellType::orderSigns}}, std::nullopt},
        Section{Header{"ДАННЫЕ ПРИЛОЖЕНИЯ"}, {ButtonCell{ButtonCellType::clear}}, std::nullopt},
    };
    tableView()->reloadData();
}

void SettingsTableViewController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    registerNibs(*tableView(), {NibViewClass::of<SwitchGroupedTableViewCell>(),
                                NibViewClass::of<ButtonGroupedTableViewCell>()});
    registerHeaderFooterNibs(*tableView(), {NibViewClass::of<BasicGroupedTableHeaderView>(),
                                            NibViewClass::of<BasicGroupedTableFooterView>()});
    AppMetrics::shared().reportShowSettings();
}

void SettingsTableViewController::viewWillAppear(bool animated) {
    UITableViewController::viewWillAppear(animated);
    traitCollectionDidChange(nullptr);
    reloadData();
}

void SettingsTableViewController::traitCollectionDidChange(const UITraitCollection* previous) {
    UITableViewController::traitCollectionDidChange(previous);
    tableView()->setCellLayoutMarginsFollowReadableWidth(traitCollection().horizontalSizeClass ==
                                                         UIUserInterfaceSizeClass::regular);
}

NSInteger SettingsTableViewController::numberOfSectionsInTableView(UITableView&) {
    return NSInteger(tableData_.size());
}

NSInteger SettingsTableViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    return NSInteger(tableData_.at(std::size_t(section)).cells.size());
}

std::shared_ptr<UITableViewCell>
SettingsTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                   const NSIndexPath& indexPath) {
    UIView::setAnimationsEnabled(false);
    auto self = std::static_pointer_cast<SettingsTableViewController>(shared_from_this());
    std::shared_ptr<UITableViewCell> result;
    const Cell& row =
        tableData_.at(std::size_t(indexPath.section())).cells.at(std::size_t(indexPath.row()));
    if (std::holds_alternative<SwitchCell>(row)) {
        auto cell = std::static_pointer_cast<SwitchGroupedTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier("SwitchGroupedTableViewCell", indexPath));
        cell->titleLabel.lock()->setText("Сортировать вопросы по номеру знака");
        auto valueSwitch = cell->valueSwitch.lock();
        valueSwitch->setOn(AppSettings::shared().orderSigns());
        // A reused control keeps its targets: one action per tap, however often it is set up.
        valueSwitch->removeTarget(self, UIControlEventAllEvents);
        valueSwitch->addTarget(self, &SettingsTableViewController::orderSignsSwitchValueChanged,
                               UIControlEventValueChanged);
        result = cell;
    } else {
        auto cell = std::static_pointer_cast<ButtonGroupedTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier("ButtonGroupedTableViewCell", indexPath));
        auto button = cell->button.lock();
        button->setTitle("Сбросить прогресс", UIControlStateNormal);
        button->removeTarget(self, UIControlEventAllEvents);
        button->addTarget(self, &SettingsTableViewController::clearButtonTap,
                          UIControlEventTouchUpInside);
        result = cell;
    }
    UIView::setAnimationsEnabled(true);
    return result;
}

std::shared_ptr<UIView> SettingsTableViewController::viewForHeaderInSection(UITableView& tableView,
                                                                            NSInteger section) {
    const auto& header = tableData_.at(std::size_t(section)).header;
    if (!header) {
        return nullptr;
    }
    auto view = std::static_pointer_cast<BasicGroupedTableHeaderView>(
        tableView.dequeueReusableHeaderFooterViewWithIdentifier("BasicGroupedTableHeaderView"));
    view->titleLabel.lock()->setText(header->title);
    return view;
}

std::shared_ptr<UIView> SettingsTableViewController::viewForFooterInSection(UITableView& tableView,
                                                                            NSInteger section) {
    const auto& footer = tableData_.at(std::size_t(section)).footer;
    if (!footer) {
        return nullptr;
    }
    auto view = std::static_pointer_cast<BasicGroupedTableFooterView>(
        tableView.dequeueReusableHeaderFooterViewWithIdentifier("BasicGroupedTableFooterView"));
    view->titleLabel.lock()->setText(footer->title);
    return view;
}

CGFloat SettingsTableViewController::heightForHeaderInSection(UITableView&, NSInteger section) {
    return tableData_.at(std::size_t(section)).header ? UITableViewAutomaticDimension : sectionGap;
}

CGFloat SettingsTableViewController::heightForFooterInSection(UITableView&, NSInteger section) {
    return tableData_.at(std::size_t(section)).footer ? UITableViewAutomaticDimension : sectionGap;
}

void SettingsTableViewController::orderSignsSwitchValueChanged(UISwitch& sender) {
    AppSettings::shared().setOrderSigns(sender.isOn());
}

void SettingsTableViewController::clearButtonTap(UIButton& sender) {
    auto sheet = UIAlertController::alertControllerWithTitle(
        "Сброс данных", "Сбросить данные о пройденных темах и использованию приложения?",
        UIAlertControllerStyle::actionSheet);
    std::weak_ptr<SettingsTableViewController> weakSelf =
        std::static_pointer_cast<SettingsTableViewController>(shared_from_this());
    sheet->addAction(UIAlertAction::actionWithTitle("Подтвердить", UIAlertActionStyle::destructive,
                                                    [weakSelf](UIAlertAction&) {
                                                        if (auto self = weakSelf.lock()) {
                                                            self->resetProgress();
                                                        }
                                                    }));
    sheet->addAction(UIAlertAction::actionWithTitle("Отмена", UIAlertActionStyle::cancel, nullptr));
    if (auto popover = sheet->popoverPresentationController()) {
        popover->setSourceView(sender.sharedFromThis());
    }
    presentViewController(sheet, true);
}

void SettingsTableViewController::resetProgress() {
    AppMetrics::shared().reportTrashStats();
    AppStats& stats = AppStats::shared();
    // Writes "lastAnswers" and recounts: with no streaks both counts are 0.
    stats.setLastCorrectCount({});
    stats.setTotalCorrectCount(0);
    stats.setMarathonScore(0);
}
