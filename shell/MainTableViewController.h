#pragma once

#include "ui/ReadableTableViewController.h"
#include "ui/ScreenClass.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class UIBarButtonItem;

// The root screen, "Vored": the practice and mistakes tiles with their counters, a tile for each
// companion app that is not installed, and under "Дополнительно" all signs, the marathon and
// the favourites. The rows are rebuilt on every appearance, on a return to the foreground while
// the menu is shown, and whenever the table's margins or width change.
class MainTableViewController : public ReadableTableViewController, public ClassifiedScreen {
public:
    enum class BasicTileCellType { practice, mistakes, olvemar, tavrix };
    enum class FeatureCellType { all, marathon, favorites };
    struct BasicTileCell {
        BasicTileCellType type;
        bool operator==(const BasicTileCell&) const = default;
    };
    struct LargeTitleCell {
        // Always a literal of the program. A std::string here trips GCC 12's false
        // maybe-uninitialized warning on the variant in optimised builds.
        std::string_view title;
        bool operator==(const LargeTitleCell&) const = default;
    };
    struct FeatureCell {
        FeatureCellType type;
        bool separatorHidden = false;
        bool operator==(const FeatureCell&) const = default;
    };
    // One table row.
    using Cell = std::variant<BasicTileCell, LargeTitleCell, FeatureCell>;

    MainTableViewController();

    const std::vector<Cell>& tableCells() const { return tableCells_; }
    void setTableCells(std::vector<Cell> tableCells);
    // Builds the rows anew from the progress store, the catalogue and the installed apps.
    void reloadData() override;

    void settingsBarButtonTap();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    ScreenClass screenClass() const override { return ScreenClass::mainMenu; }
    std::optional<ScreenClass> directBaseScreenClass() const override { return std::nullopt; }

private:
    void openCompanionApp(UITableView& tableView, BasicTileCellType type);
    // After a store sheet closes: reconfigures the rows of that tile in place.
    void reloadTileRows(UITableView& tableView, BasicTileCellType type);
    void showAlert(std::string title, std::string message);

    std::vector<Cell> tableCells_;
};
