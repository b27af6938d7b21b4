#pragma once

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The platform classes whose properties an interface file can set, as bits: a class has the
// bit of every one it derives from.
enum NibClassTraits : std::uint32_t {
    NibTraitView = 1u << 0,
    NibTraitLabel = 1u << 1,
    NibTraitImageView = 1u << 2,
    NibTraitControl = 1u << 3,
    NibTraitButton = 1u << 4,
    NibTraitStackView = 1u << 5,
    NibTraitSwitch = 1u << 6,
    NibTraitScrollView = 1u << 7,
    NibTraitCollectionView = 1u << 8,
    NibTraitTableViewCell = 1u << 9,
};

struct NibClass {
    std::string name;
    std::uint32_t traits = 0;
    std::function<std::shared_ptr<UIView>()> create;
};

// View classes an interface file may name, by name. The platform's own are always there; an
// application registers its cell classes before it loads their files.
class NibClassRegistry {
public:
    static void add(NibClass viewClass);
    static std::optional<NibClass> find(std::string_view name);

    template <class T> static void add(std::string name) {
        static_assert(std::is_base_of_v<UIView, T>, "interface files create views");
        add(NibClass{std::move(name), traitsOf<T>(), [] { return std::make_shared<T>(); }});
    }

    template <class T> static constexpr std::uint32_t traitsOf() {
        std::uint32_t traits = NibTraitView;
        if constexpr (std::is_base_of_v<UILabel, T>) {
            traits |= NibTraitLabel;
        }
        if constexpr (std::is_base_of_v<UIImageView, T>) {
            traits |= NibTraitImageView;
        }
        if constexpr (std::is_base_of_v<UIControl, T>) {
            traits |= NibTraitControl;
        }
        if constexpr (std::is_base_of_v<UIButton, T>) {
            traits |= NibTraitButton;
        }
        if constexpr (std::is_base_of_v<UIStackView, T>) {
            traits |= NibTraitStackView;
        }
        if constexpr (std::is_base_of_v<UISwitch, T>) {
            traits |= NibTraitSwitch;
        }
        if constexpr (std::is_base_of_v<UIScrollView, T>) {
            traits |= NibTraitScrollView;
        }
        if constexpr (std::is_base_of_v<UICollectionView, T>) {
            traits |= NibTraitCollectionView;
        }
        if constexpr (std::is_base_of_v<UITableViewCell, T>) {
            traits |= NibTraitTableViewCell;
        }
        return traits;
    }
};
