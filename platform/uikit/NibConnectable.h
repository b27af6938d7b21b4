#pragma once

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class NibConnectable;

// Something an interface file can hand to an outlet: one of its views or constraints, or the
// file's owner.
using NibObject = std::variant<std::shared_ptr<UIView>, std::shared_ptr<NSLayoutConstraint>,
                               std::shared_ptr<NibConnectable>>;

// One outlet a class declares: a name and a member it fills.
struct NibOutlet {
    std::string name;
    // Optional outlets (a delegate, say) may be left unconnected; all others must be connected.
    bool required = true;
    // Stores the object; false when it is not of the member's type.
    std::function<bool(const NibObject&)> connect;
};

// One action a class offers to the controls of an interface file.
struct NibAction {
    std::string name;
    std::function<void(UIView* sender)> perform;
};

// A class that interface files connect to: a file's owner (a screen) or a view class that a
// file creates (a cell). The class lists its outlets and actions once, in `nibOutlets` and
// `nibActions`; the loader connects them and stops the program, naming the file and the item,
// when the file leaves a required outlet unconnected or names one the class does not have.
class NibConnectable {
public:
    virtual ~NibConnectable() = default;

    virtual std::vector<NibOutlet> nibOutlets() { return {}; }
    virtual std::vector<NibAction> nibActions() { return {}; }
    // Runs once every outlet and action of the file is connected.
    virtual void awakeFromNib() {}

protected:
    template <class T> static NibOutlet outlet(std::string name, std::weak_ptr<T>& member) {
        return {std::move(name), true, [&member](const NibObject& object) {
                    auto value = cast<T>(object);
                    member = value;
                    return value != nullptr;
                }};
    }
    // A strong outlet, such as a screen's root view.
    template <class T> static NibOutlet outlet(std::string name, std::shared_ptr<T>& member) {
        return {std::move(name), true, [&member](const NibObject& object) {
                    member = cast<T>(object);
                    return member != nullptr;
                }};
    }
    template <class T> static NibOutlet optionalOutlet(std::string name, std::weak_ptr<T>& member) {
        NibOutlet result = outlet(std::move(name), member);
        result.required = false;
        return result;
    }
    template <class Receiver>
    static NibAction action(std::string name, Receiver* receiver, void (Receiver::*method)()) {
        return {std::move(name), [receiver, method](UIView*) { (receiver->*method)(); }};
    }
    template <class Receiver>
    static NibAction action(std::string name, Receiver* receiver,
                            void (Receiver::*method)(UIView* sender)) {
        return {std::move(name),
                [receiver, method](UIView* sender) { (receiver->*method)(sender); }};
    }

private:
    template <class T> static std::shared_ptr<T> cast(const NibObject& object) {
        return std::visit(
            [](const auto& pointer) -> std::shared_ptr<T> {
                using Held = typename std::decay_t<decltype(pointer)>::element_type;
                if constexpr (std::is_base_of_v<T, Held>) {
                    return pointer;
                } else if constexpr (std::is_polymorphic_v<Held> && std::is_polymorphic_v<T>) {
                    return std::dynamic_pointer_cast<T>(pointer);
                } else {
                    return nullptr;
                }
            },
            object);
    }
};
