#pragma once

#include "platform/uikit/UITableViewController.h"
#include "ui/ScreenClass.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

class UIButton;
class UISwitch;

// "Настройки": the question-order switch, and under "ДАННЫЕ ПРИЛОЖЕНИЯ" the reset of the
// learning progress behind a confirmation sheet.
class SettingsTableViewController : public UITableViewController, public ClassifiedScreen {
public:
    struct Header {
        std::string title; // the one case: basic
        bool operator==(const Header&) const = default;
    };
    struct Footer {
        std::string title; // the one case: basic
        bool operator==(const Footer&) const = default;
    };
    enum class SwitchCellType { orderSigns };
    enum class ButtonCellType { clear };
    struct SwitchCell {
        SwitchCellType type;
        bool operator==(const SwitchCell&) const = default;
    };
    struct ButtonCell {
        ButtonCellType type;
        bool operator==(const ButtonCell&) const = default;
    };
    using Cell = std::variant<SwitchCell, ButtonCell>;
    struct Section {
        std::optional<Header> header;
        std::vector<Cell> cells;
        std::optional<Footer> footer;
        bool operator==(const Section&) const = default;
    };

    SettingsTableViewController();

    virtual void orderSignsSwitchValueChanged(UISwitch& sender);
    virtual void clearButtonTap(UIButton& sender);
    virtual const std::vector<Section>& tableData() const { return tableData_; }
    virtual void setTableData(std::vector<Section> tableData);
    virtual void reloadData();
    // The confirmed reset: clears the streaks, the counts, the total and the marathon record.
    void resetProgress();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const UITraitCollection* previous) override;

    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView,
                                                   NSInteger section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView,
                                                   NSInteger section) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    CGFloat heightForFooterInSection(UITableView& tableView, NSInteger section) override;

    ScreenClass screenClass() const override { return ScreenClass::settings; }
    std::optional<ScreenClass> directBaseScreenClass() const override { return std::nullopt; }

private:
    std::vector<Section> tableData_;
};
