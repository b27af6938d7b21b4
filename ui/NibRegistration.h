#pragma once

#include "platform/uikit/UINib.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class UITableView;
class UITableViewCell;
class UITableViewHeaderFooterView;

// A cell or header/footer class as a value, so that a screen can keep its list of them. Its
// interface file and reuse identifier are both its plain class name.
struct NibViewClass {
    std::string name;
    // Lets interface files create the class by its name.
    std::function<void()> registerWithInterfaceFiles;
    std::function<bool(const UIView&)> isInstance;

    template <class T> static NibViewClass of() {
        static_assert(std::is_base_of_v<UIView, T>);
        std::string name = UINib::nibClassName<T>();
        return {name, [name] { UINib::registerViewClass<T>(name); },
                [](const UIView& view) { return dynamic_cast<const T*>(&view) != nullptr; }};
    }
};

// Registers each class's interface file with the table under the class name, in list order.
void registerNibs(UITableView& tableView, const std::vector<NibViewClass>& cellClasses);
void registerHeaderFooterNibs(UITableView& tableView, const std::vector<NibViewClass>& viewClasses);
