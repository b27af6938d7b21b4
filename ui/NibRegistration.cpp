#include "ui/NibRegistration.h"

#include "platform/foundation/FatalError.h"
#include "platform/uikit/UITableView.h"

#include <memory>

namespace {

// The file's first top-level view, which must be an instance of the class it is named after.
template <class Base>
std::shared_ptr<Base> instantiate(const UINib& nib, const NibViewClass& viewClass) {
    auto views = nib.instantiateWithOwner(nullptr);
    std::shared_ptr<Base> view =
        views.empty() ? nullptr : std::dynamic_pointer_cast<Base>(views.front());
    if (!view || !viewClass.isInstance(*view)) {
        fatalError("Interface file '" + nib.name() + "' does not start with a " + viewClass.name);
    }
    return view;
}

} // namespace

void registerNibs(UITableView& tableView, const std::vector<NibViewClass>& cellClasses) {
    for (const auto& cellClass : cellClasses) {
        cellClass.registerWithInterfaceFiles();
        std::shared_ptr<UINib> nib = UINib::nibWithNibName(cellClass.name);
        tableView.registerClass(
            [nib, cellClass] { return instantiate<UITableViewCell>(*nib, cellClass); },
            cellClass.name);
    }
}

void registerHeaderFooterNibs(UITableView& tableView,
                              const std::vector<NibViewClass>& viewClasses) {
    for (const auto& viewClass : viewClasses) {
        viewClass.registerWithInterfaceFiles();
        std::shared_ptr<UINib> nib = UINib::nibWithNibName(viewClass.name);
        tableView.registerClassForHeaderFooterView(
            [nib, viewClass] { return instantiate<UITableViewHeaderFooterView>(*nib, viewClass); },
            viewClass.name);
    }
}
