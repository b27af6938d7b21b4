#include "platform/uikit/UINib.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/NibDocument.h"
#include "platform/uikit/UICollectionViewCell.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

template <class T> std::shared_ptr<T> objectAs(const NibObject& object) {
    return std::visit(
        [](const auto& pointer) -> std::shared_ptr<T> {
            using Held = typename std::decay_t<decltype(pointer)>::element_type;
            if constexpr (std::is_polymorphic_v<Held>) {
                return std::dynamic_pointer_cast<T>(pointer);
            } else {
                return nullptr;
            }
        },
        object);
}

// An optional outlet of a platform view that holds its object weakly, as `set` does.
template <class T, class View, class Setter>
NibOutlet weakOutlet(std::string name, View* view, Setter set) {
    return {std::move(name), false, [view, set](const NibObject& object) {
                auto value = objectAs<T>(object);
                if (value) {
                    (view->*set)(std::weak_ptr<T>(value));
                }
                return value != nullptr;
            }};
}

// The connections platform views take from an interface file: a scroll view's delegate, and
// a table's or collection view's data source and delegate.
std::vector<NibOutlet> platformOutlets(UIView& view) {
    if (auto* table = dynamic_cast<UITableView*>(&view)) {
        return {weakOutlet<UITableViewDataSource>("dataSource", table, &UITableView::setDataSource),
                weakOutlet<UITableViewDelegate>("delegate", table, &UITableView::setDelegate)};
    }
    if (auto* collection = dynamic_cast<UICollectionView*>(&view)) {
        return {weakOutlet<UICollectionViewDataSource>("dataSource", collection,
                                                       &UICollectionView::setDataSource),
                weakOutlet<UICollectionViewDelegate>("delegate", collection,
                                                     &UICollectionView::setDelegate)};
    }
    if (auto* scrollView = dynamic_cast<UIScrollView*>(&view)) {
        return {
            weakOutlet<UIScrollViewDelegate>("delegate", scrollView, &UIScrollView::setDelegate)};
    }
    return {};
}

// Everything one instantiation has made so far, by id.
class Instantiation {
public:
    Instantiation(const NibDocument& document, const std::shared_ptr<NibConnectable>& owner)
        : doc_(document)
        , owner_(owner) {}

    std::vector<std::shared_ptr<UIView>> run() {
        std::vector<std::shared_ptr<UIView>> roots;
        for (const auto& node : doc_.views) {
            roots.push_back(build(node, true));
        }
        activateConstraints();
        connectOutlets();
        connectActions();
        // Subviews were added before their superviews, so this wakes them first.
        for (const auto& [receiver, node] : created_) {
            receiver->awakeFromNib();
        }
        return roots;
    }

private:
    struct Built {
        std::shared_ptr<UIView> view;
        const NibDocument::View* node;
    };

    // Subviews of a cell, like its constraints, belong to its content view.
    static std::shared_ptr<UIView> container(const std::shared_ptr<UIView>& view) {
        if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(view)) {
            return cell->contentView();
        }
        if (auto header = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(view)) {
            return header->contentView();
        }
        if (auto item = std::dynamic_pointer_cast<UICollectionViewCell>(view)) {
            return item->contentView();
        }
        return view;
    }

    std::shared_ptr<UIView> build(const NibDocument::View& node, bool topLevel) {
        std::shared_ptr<UIView> view = node.viewClass.create();
        // Views inside a file are placed by its constraints unless a property says otherwise.
        if (!topLevel) {
            view->setTranslatesAutoresizingMaskIntoConstraints(false);
        }
        for (const auto& property : node.properties) {
            property.apply(*view);
        }
        if (!node.id.empty()) {
            views_[node.id] = Built{view, &node};
        }
        // A stack view arranges the views inside it.
        auto stack = std::dynamic_pointer_cast<UIStackView>(view);
        auto parent = container(view);
        for (const auto& child : node.subviews) {
            if (stack) {
                stack->addArrangedSubview(build(child, false));
            } else {
                parent->addSubview(build(child, false));
            }
        }
        if (auto receiver = dynamic_cast<NibConnectable*>(view.get())) {
            created_.emplace_back(receiver, &node);
        }
        return view;
    }

    std::shared_ptr<LayoutItem> item(const NibDocument::Anchor& anchor) {
        auto view = container(views_.at(anchor.id).view);
        switch (anchor.guide) {
        case NibDocument::Guide::none:
            return view->layoutItem();
        case NibDocument::Guide::margins:
            return view->layoutMarginsGuide().layoutItem();
        case NibDocument::Guide::safeArea:
            return view->safeAreaLayoutGuide().layoutItem();
        case NibDocument::Guide::readableContent:
            return view->readableContentGuide().layoutItem();
        case NibDocument::Guide::contentLayout:
            return dynamic_cast<UIScrollView&>(*view).contentLayoutGuide().layoutItem();
        case NibDocument::Guide::frameLayout:
            return dynamic_cast<UIScrollView&>(*view).frameLayoutGuide().layoutItem();
        }
        return nullptr;
    }

    void activateConstraints() {
        std::vector<std::shared_ptr<NSLayoutConstraint>> list;
        for (const auto& c : doc_.constraints) {
            auto constraint = NSLayoutConstraint::constraintWithItem(
                item(c.first), c.first.attribute, c.relation, c.second ? item(*c.second) : nullptr,
                c.second ? c.second->attribute : NSLayoutAttribute::notAnAttribute,
                c.second ? c.multiplier : 0, c.constant);
            constraint->setPriority(c.priority);
            if (!c.id.empty()) {
                constraint->setIdentifier(c.id);
                constraints_[c.id] = constraint;
            }
            list.push_back(std::move(constraint));
        }
        NSLayoutConstraint::activateConstraints(list);
    }

    std::string describe(const std::string& id) const {
        if (id == "owner") {
            return "the file's owner";
        }
        return "'" + id + "' (" + views_.at(id).node->viewClass.name + ")";
    }

    NibConnectable* receiver(const std::string& id, int line, const std::string& what) {
        if (id == "owner") {
            if (!owner_) {
                doc_.fail(line, what + " goes to the file's owner, but the file was loaded "
                                       "without one");
            }
            return owner_.get();
        }
        auto* receiver = dynamic_cast<NibConnectable*>(views_.at(id).view.get());
        if (!receiver) {
            doc_.fail(line, what + " goes to " + describe(id) + ", which takes no connections");
        }
        return receiver;
    }

    NibObject object(const std::string& id) const {
        if (id == "owner") {
            return owner_;
        }
        if (auto view = views_.find(id); view != views_.end()) {
            return view->second.view;
        }
        return constraints_.at(id);
    }

    void connectOutlets() {
        // Every receiver's declared outlets, and which of them the file connected.
        struct Declared {
            std::vector<NibOutlet> outlets;
            std::set<std::string> connected;
        };
        std::map<std::string, Declared> receivers;
        // A view receives the outlets its class declares and those of its platform class.
        auto declared = [&](const std::string& id, int line, const std::string& what) -> Declared& {
            auto [it, inserted] = receivers.try_emplace(id);
            if (!inserted) {
                return it->second;
            }
            if (id == "owner") {
                it->second.outlets = receiver(id, line, what)->nibOutlets();
                return it->second;
            }
            UIView& view = *views_.at(id).view;
            auto own = platformOutlets(view);
            if (auto* connectable = dynamic_cast<NibConnectable*>(&view)) {
                it->second.outlets = connectable->nibOutlets();
            } else if (own.empty()) {
                receiver(id, line, what); // fails: the view takes no connections
            }
            for (auto& outlet : own) {
                it->second.outlets.push_back(std::move(outlet));
            }
            return it->second;
        };
        if (owner_) {
            declared("owner", 1, "the file's owner");
        }
        for (const auto& [receiver, node] : created_) {
            if (node->id.empty()) {
                for (const auto& outlet : receiver->nibOutlets()) {
                    if (outlet.required) {
                        doc_.fail(node->line, "a " + node->viewClass.name +
                                                  " without an id cannot have its outlet '" +
                                                  outlet.name + "' connected");
                    }
                }
                continue;
            }
            declared(node->id, node->line, "");
        }

        for (const auto& o : doc_.outlets) {
            Declared& d = declared(o.receiver, o.line, "the outlet '" + o.name + "'");
            auto outlet = std::find_if(d.outlets.begin(), d.outlets.end(),
                                       [&](const NibOutlet& x) { return x.name == o.name; });
            if (outlet == d.outlets.end()) {
                doc_.fail(o.line,
                          "the outlet '" + o.name + "' is not declared by " + describe(o.receiver));
            }
            if (!d.connected.insert(o.name).second) {
                doc_.fail(o.line, "the outlet '" + o.name + "' of " + describe(o.receiver) +
                                      " is connected twice");
            }
            if (!outlet->connect(object(o.object))) {
                doc_.fail(o.line, "the outlet '" + o.name + "' of " + describe(o.receiver) +
                                      " cannot hold " + describeObject(o.object));
            }
        }
        for (const auto& [id, d] : receivers) {
            for (const auto& outlet : d.outlets) {
                if (outlet.required && !d.connected.contains(outlet.name)) {
                    doc_.fail(id == "owner" ? 1 : views_.at(id).node->line,
                              "the outlet '" + outlet.name + "' of " + describe(id) +
                                  " is not connected");
                }
            }
        }
    }

    std::string describeObject(const std::string& id) const {
        if (constraints_.contains(id)) {
            return "the constraint '" + id + "'";
        }
        return describe(id);
    }

    static unsigned controlEvent(const std::string& name) {
        static const std::pair<std::string_view, unsigned> events[] = {
            {"touchDown", UIControlEventTouchDown},
            {"touchUpInside", UIControlEventTouchUpInside},
            {"touchUpOutside", UIControlEventTouchUpOutside},
            {"touchCancel", UIControlEventTouchCancel},
            {"valueChanged", UIControlEventValueChanged},
        };
        for (const auto& [event, value] : events) {
            if (event == name) {
                return value;
            }
        }
        return 0; // the reader accepts only the names above
    }

    void connectActions() {
        for (const auto& a : doc_.actions) {
            auto control = std::dynamic_pointer_cast<UIControl>(views_.at(a.sender).view);
            if (!control) {
                doc_.fail(a.line, "the action '" + a.name +
                                      "' needs a control as its sender, and " + describe(a.sender) +
                                      " is not one");
            }
            NibConnectable* target = receiver(a.receiver, a.line, "the action '" + a.name + "'");
            auto offered = target->nibActions();
            if (std::none_of(offered.begin(), offered.end(),
                             [&](const NibAction& x) { return x.name == a.name; })) {
                doc_.fail(a.line,
                          "the action '" + a.name + "' is not offered by " + describe(a.receiver));
            }
            // The control holds its target weakly, as on the platform.
            std::shared_ptr<NibConnectable> strong =
                a.receiver == "owner"
                    ? owner_
                    : std::dynamic_pointer_cast<NibConnectable>(views_.at(a.receiver).view);
            std::weak_ptr<NibConnectable> weak = strong;
            control->addTarget(
                std::weak_ptr<void>(strong), a.name,
                [weak, name = a.name](UIControl& sender) {
                    auto receiver = weak.lock();
                    if (!receiver) {
                        return;
                    }
                    for (const auto& action : receiver->nibActions()) {
                        if (action.name == name) {
                            action.perform(&sender);
                        }
                    }
                },
                controlEvent(a.event));
        }
    }

    const NibDocument& doc_;
    std::shared_ptr<NibConnectable> owner_;
    std::map<std::string, Built> views_;
    std::map<std::string, std::shared_ptr<NSLayoutConstraint>> constraints_;
    std::vector<std::pair<NibConnectable*, const NibDocument::View*>> created_;
};

} // namespace

std::shared_ptr<UINib> UINib::nibWithNibName(std::string_view name, NSBundle* bundle) {
    NSBundle& source = bundle ? *bundle : NSBundle::mainBundle();
    std::string display = "Interface/" + std::string(name) + ".xml";
    auto path = source.pathForResource(name, "xml", "Interface");
    if (!path) {
        fatalError("Interface file '" + std::string(name) + "' is missing: no " +
                       (source.resourcePath() / display).string(),
                   display, 0);
    }
    std::ifstream in(*path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    if (!in.good() && !in.eof()) {
        fatalError("Interface file '" + std::string(name) + "' cannot be read", path->string(), 0);
    }
    return std::make_shared<UINib>(std::make_shared<const NibDocument>(
        NibDocument::parse(std::string(name), path->string(), contents.str())));
}

UINib::UINib(std::shared_ptr<const NibDocument> document)
    : document_(std::move(document)) {
}

const std::string& UINib::name() const {
    return document_->name;
}

std::vector<std::shared_ptr<UIView>>
UINib::instantiateWithOwner(const std::shared_ptr<NibConnectable>& owner) const {
    return Instantiation(*document_, owner).run();
}

std::string UINib::plainTypeName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Drop namespaces; template arguments are not expected in view class names.
    if (auto colon = name.rfind("::"); colon != std::string::npos) {
        name = name.substr(colon + 2);
    }
    return name;
}
