#include "platform/uikit/NibClassRegistry.h"

#include <map>

namespace {

std::map<std::string, NibClass, std::less<>>& classes() {
    static std::map<std::string, NibClass, std::less<>> registry = [] {
        std::map<std::string, NibClass, std::less<>> platform;
        auto put = [&]<class T>(const char* name) {
            platform[name] = NibClass{name, NibClassRegistry::traitsOf<T>(),
                                      [] { return std::make_shared<T>(); }};
        };
        put.operator()<UIView>("UIView");
        put.operator()<UILabel>("UILabel");
        put.operator()<UIImageView>("UIImageView");
        put.operator()<UIButton>("UIButton");
        put.operator()<UIStackView>("UIStackView");
        put.operator()<UISwitch>("UISwitch");
        put.operator()<UIScrollView>("UIScrollView");
        put.operator()<UICollectionView>("UICollectionView");
        return platform;
    }();
    return registry;
}

} // namespace

void NibClassRegistry::add(NibClass viewClass) {
    std::string name = viewClass.name;
    classes()[name] = std::move(viewClass);
}

std::optional<NibClass> NibClassRegistry::find(std::string_view name) {
    auto& registry = classes();
    auto found = registry.find(name);
    if (found == registry.end()) {
        return std::nullopt;
    }
    return found->second;
}
