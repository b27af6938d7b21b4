#pragma once

#include "platform/uikit/NibClassRegistry.h"
#include "platform/uikit/NibConnectable.h"
#include "platform/uikit/UIView.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class NSBundle;
struct NibDocument;

// An interface file: resources/Interface/<name>.xml, a tree of views with their properties,
// constraints, outlets and actions (the format is described in resources/Interface/README.md).
// The file is read and checked once; each instantiation makes a fresh copy of its views.
class UINib {
public:
    // A missing or malformed file is a fatal error naming the file. `bundle` null means the
    // main bundle.
    static std::shared_ptr<UINib> nibWithNibName(std::string_view name, NSBundle* bundle = nullptr);

    explicit UINib(std::shared_ptr<const NibDocument> document);

    const std::string& name() const;

    // Creates the file's views, activates its constraints, connects the outlets and actions to
    // `owner` and to the file's own views, then calls `awakeFromNib` on every created view that
    // takes connections (subviews before their superviews). Returns the top-level views in file
    // order. A connection that does not fit, or a declared outlet the file leaves unconnected,
    // is a fatal error naming the file and the item.
    std::vector<std::shared_ptr<UIView>>
    instantiateWithOwner(const std::shared_ptr<NibConnectable>& owner) const;

    // Lets interface files create `T` under `name`.
    template <class T> static void registerViewClass(std::string name) {
        NibClassRegistry::add<T>(std::move(name));
    }
    // Under its plain type name (see nibClassName).
    template <class T> static void registerViewClass() { registerViewClass<T>(nibClassName<T>()); }

    // The plain name of a class, without namespaces: "OptionTableViewCell".
    template <class T> static std::string nibClassName() { return plainTypeName(typeid(T).name()); }

private:
    static std::string plainTypeName(const char* mangled);

    std::shared_ptr<const NibDocument> document_;
};

// Registers a view class with interface files under its plain name when the program starts.
#define UINIB_REGISTER_VIEW_CLASS(Class)                                                           \
    [[maybe_unused]] static const bool uinibRegistered##Class = [] {                               \
        UINib::registerViewClass<Class>(#Class);                                                   \
        return true;                                                                               \
    }()
