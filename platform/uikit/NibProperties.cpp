#include "platform/uikit/NibProperties.h"

#include "platform/uikit/NibClassRegistry.h"
#include "platform/uikit/NibValues.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIView.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using Apply = std::function<void(UIView&)>;
// Returns an empty function and sets `error` when the value does not parse.
using Parse = Apply (*)(std::string_view value, std::string& error);

struct Entry {
    std::string_view name;
    std::uint32_t trait;
    int order;
    Parse parse;
};

template <class T> T& as(UIView& view) {
    return dynamic_cast<T&>(view);
}

template <class Enum>
std::optional<Enum> lookup(std::span<const std::pair<std::string_view, Enum>> table,
                           std::string_view value) {
    for (const auto& [name, entry] : table) {
        if (name == value) {
            return entry;
        }
    }
    return std::nullopt;
}

std::string format(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// One parser a kind of value: each gives the value, or says what it expects.
std::optional<double> parseNumberIn(std::string_view value, std::string& error, double min,
                                    double max) {
    auto parsed = nib::parseNumber(value);
    if (!parsed || *parsed < min || *parsed > max) {
        error = "expects a number from " + format(min) + " to " + format(max);
        return std::nullopt;
    }
    return parsed;
}

std::optional<bool> parseFlag(std::string_view value, std::string& error) {
    auto parsed = nib::parseBool(value);
    if (!parsed) {
        error = "expects true or false";
    }
    return parsed;
}

std::optional<UIColor> parseColour(std::string_view value, std::string& error) {
    auto parsed = nib::parseColor(value);
    if (!parsed) {
        error = value.starts_with("named:") ? "names a colour the asset catalogue lacks"
                                            : "is not a colour";
    }
    return parsed;
}

std::optional<UIFont> parseFontValue(std::string_view value, std::string& error) {
    auto parsed = nib::parseFont(value);
    if (!parsed) {
        error = "expects a size with an optional weight, or a text style";
    }
    return parsed;
}

std::optional<UIEdgeInsets> parseInsets(std::string_view value, std::string& error) {
    auto n = nib::parseNumbers(value, 4);
    if (!n) {
        error = "expects top left bottom right";
        return std::nullopt;
    }
    return UIEdgeInsets{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

template <class Enum, std::size_t N>
std::optional<Enum> parseChoice(std::string_view value, std::string& error,
                                const std::pair<std::string_view, Enum> (&table)[N]) {
    auto parsed = lookup<Enum>(table, value);
    if (!parsed) {
        error = "expects one of:";
        for (const auto& [name, entry] : table) {
            error += " " + std::string(name);
        }
    }
    return parsed;
}

// A setter is a member function of the view class it needs, or a function of such a view.
template <class Setter> struct SetterOf;
template <class View_, class Value_> struct SetterOf<void (View_::*)(Value_)> {
    using View = View_;
    using Value = std::decay_t<Value_>;
};
template <class View_, class Value_> struct SetterOf<void (*)(View_&, Value_)> {
    using View = View_;
    using Value = std::decay_t<Value_>;
};

// Sets a parsed value on the view with `Set`; empty when the value did not parse.
template <auto Set, class T> Apply applying(std::optional<T> parsed) {
    if (!parsed) {
        return {};
    }
    using Setter = SetterOf<decltype(Set)>;
    return [value = std::move(*parsed)](UIView& v) {
        std::invoke(Set, as<typename Setter::View>(v), static_cast<typename Setter::Value>(value));
    };
}

// The typed properties, one helper a kind of value.
template <auto Set> Apply flag(std::string_view value, std::string& error) {
    return applying<Set>(parseFlag(value, error));
}

template <auto Set> Apply colour(std::string_view value, std::string& error) {
    return applying<Set>(parseColour(value, error));
}

template <auto Set> Apply font(std::string_view value, std::string& error) {
    return applying<Set>(parseFontValue(value, error));
}

template <auto Set> Apply insets(std::string_view value, std::string& error) {
    return applying<Set>(parseInsets(value, error));
}

template <auto Set> Apply text(std::string_view value, std::string&) {
    return applying<Set>(std::optional<std::string>(value));
}

template <auto Set, long long Min, long long Max>
Apply number(std::string_view value, std::string& error) {
    return applying<Set>(parseNumberIn(value, error, double(Min), double(Max)));
}

template <auto Set, const auto& Table> Apply choice(std::string_view value, std::string& error) {
    return applying<Set>(parseChoice(value, error, Table));
}

const std::pair<std::string_view, NSTextAlignment> alignments[] = {
    {"left", NSTextAlignment::left},       {"center", NSTextAlignment::center},
    {"right", NSTextAlignment::right},     {"justified", NSTextAlignment::justified},
    {"natural", NSTextAlignment::natural},
};
const std::pair<std::string_view, NSLineBreakMode> lineBreaks[] = {
    {"byWordWrapping", NSLineBreakMode::byWordWrapping},
    {"byCharWrapping", NSLineBreakMode::byCharWrapping},
    {"byClipping", NSLineBreakMode::byClipping},
    {"byTruncatingHead", NSLineBreakMode::byTruncatingHead},
    {"byTruncatingTail", NSLineBreakMode::byTruncatingTail},
    {"byTruncatingMiddle", NSLineBreakMode::byTruncatingMiddle},
};
const std::pair<std::string_view, UIViewContentMode> contentModes[] = {
    {"scaleToFill", UIViewContentMode::scaleToFill},
    {"scaleAspectFit", UIViewContentMode::scaleAspectFit},
    {"scaleAspectFill", UIViewContentMode::scaleAspectFill},
    {"center", UIViewContentMode::center},
    {"top", UIViewContentMode::top},
    {"bottom", UIViewContentMode::bottom},
    {"left", UIViewContentMode::left},
    {"right", UIViewContentMode::right},
    {"topLeft", UIViewContentMode::topLeft},
    {"topRight", UIViewContentMode::topRight},
    {"bottomLeft", UIViewContentMode::bottomLeft},
    {"bottomRight", UIViewContentMode::bottomRight},
};
const std::pair<std::string_view, UIImageRenderingMode> renderingModes[] = {
    {"automatic", UIImageRenderingMode::automatic},
    {"alwaysOriginal", UIImageRenderingMode::alwaysOriginal},
    {"alwaysTemplate", UIImageRenderingMode::alwaysTemplate},
};
const std::pair<std::string_view, unsigned> autoresizing[] = {
    {"flexibleLeftMargin", UIViewAutoresizingFlexibleLeftMargin},
    {"flexibleWidth", UIViewAutoresizingFlexibleWidth},
    {"flexibleRightMargin", UIViewAutoresizingFlexibleRightMargin},
    {"flexibleTopMargin", UIViewAutoresizingFlexibleTopMargin},
    {"flexibleHeight", UIViewAutoresizingFlexibleHeight},
    {"flexibleBottomMargin", UIViewAutoresizingFlexibleBottomMargin},
};

const std::pair<std::string_view, UILayoutConstraintAxis> axes[] = {
    {"horizontal", UILayoutConstraintAxis::horizontal},
    {"vertical", UILayoutConstraintAxis::vertical},
};
const std::pair<std::string_view, UIStackViewAlignment> stackAlignments[] = {
    {"fill", UIStackViewAlignment::fill},
    {"leading", UIStackViewAlignment::leading},
    {"firstBaseline", UIStackViewAlignment::firstBaseline},
    {"center", UIStackViewAlignment::center},
    {"trailing", UIStackViewAlignment::trailing},
    {"lastBaseline", UIStackViewAlignment::lastBaseline},
};
const std::pair<std::string_view, UIStackViewDistribution> distributions[] = {
    {"fill", UIStackViewDistribution::fill},
    {"fillEqually", UIStackViewDistribution::fillEqually},
    {"fillProportionally", UIStackViewDistribution::fillProportionally},
    {"equalSpacing", UIStackViewDistribution::equalSpacing},
    {"equalCentering", UIStackViewDistribution::equalCentering},
};

const std::pair<std::string_view, UIScrollViewContentInsetAdjustmentBehavior> insetBehaviors[] = {
    {"automatic", UIScrollViewContentInsetAdjustmentBehavior::automatic},
    {"scrollableAxes", UIScrollViewContentInsetAdjustmentBehavior::scrollableAxes},
    {"never", UIScrollViewContentInsetAdjustmentBehavior::never},
    {"always", UIScrollViewContentInsetAdjustmentBehavior::always},
};
const std::pair<std::string_view, UICollectionViewScrollDirection> scrollDirections[] = {
    {"vertical", UICollectionViewScrollDirection::vertical},
    {"horizontal", UICollectionViewScrollDirection::horizontal},
};
const std::pair<std::string_view, UITableViewCellSelectionStyle> selectionStyles[] = {
    {"none", UITableViewCellSelectionStyle::none},
    {"default", UITableViewCellSelectionStyle::defaultStyle},
    {"blue", UITableViewCellSelectionStyle::blue},
    {"gray", UITableViewCellSelectionStyle::gray},
};

// Setters that reach past the view: its layer, its layout, its title label, or a state.
template <auto Set> void onLayer(UIView& v, typename SetterOf<decltype(Set)>::Value value) {
    std::invoke(Set, v.layer(), value);
}
template <auto Set>
void onLayout(UICollectionView& c, typename SetterOf<decltype(Set)>::Value value) {
    std::invoke(Set, *c.collectionViewLayout(), value);
}
template <UILayoutConstraintAxis Axis> void setHugging(UIView& v, double p) {
    v.setContentHuggingPriority(static_cast<UILayoutPriority>(p), Axis);
}
template <UILayoutConstraintAxis Axis> void setResistance(UIView& v, double p) {
    v.setContentCompressionResistancePriority(static_cast<UILayoutPriority>(p), Axis);
}
// Titles, colours and images of a button are those of the normal state.
void setTitle(UIButton& b, std::string_view title) {
    b.setTitle(std::string(title), UIControlStateNormal);
}
void setTitleColor(UIButton& b, UIColor color) {
    b.setTitleColor(color, UIControlStateNormal);
}
void setTitleFont(UIButton& b, UIFont font) {
    b.titleLabel()->setFont(font);
}
void setSwitchOn(UISwitch& s, bool on) {
    s.setOn(on);
}

// The picture of an image view, or a button's image for the normal state.
Apply image(std::string_view value, std::string& error, bool system) {
    auto picture = system ? UIImage::systemImageNamed(value) : UIImage::imageNamed(value);
    if (!picture) {
        error = "names an image the asset catalogue lacks";
        return {};
    }
    return [picture](UIView& v) {
        if (auto* button = dynamic_cast<UIButton*>(&v)) {
            button->setImage(picture, UIControlStateNormal);
        } else {
            as<UIImageView>(v).setImage(picture);
        }
    };
}

Apply frame(std::string_view value, std::string& error) {
    auto n = nib::parseNumbers(value, 4);
    if (!n || (*n)[2] < 0 || (*n)[3] < 0) {
        error = "expects x y width height";
        return {};
    }
    CGRect frame{{(*n)[0], (*n)[1]}, {(*n)[2], (*n)[3]}};
    return [frame](UIView& v) { v.setFrame(frame); };
}

Apply cornerCurve(std::string_view value, std::string& error) {
    if (value != kCACornerCurveContinuous && value != kCACornerCurveCircular) {
        error = "expects continuous or circular";
        return {};
    }
    std::string curve(value);
    return [curve](UIView& v) { v.layer().setCornerCurve(curve); };
}

Apply autoresizingMask(std::string_view value, std::string& error) {
    unsigned mask = 0;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find(' ', start);
        std::string_view word = value.substr(start, end - start);
        if (!word.empty()) {
            auto bit = lookup<unsigned>(autoresizing, word);
            if (!bit) {
                error = "has an unknown flag '" + std::string(word) + "'";
                return {};
            }
            mask |= *bit;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return [mask](UIView& v) { v.setAutoresizingMask(mask); };
}

// Re-renders the image, so it is applied after it.
void setRenderingMode(UIImageView& imageView, UIImageRenderingMode mode) {
    if (imageView.image()) {
        imageView.setImage(imageView.image()->imageWithRenderingMode(mode));
    }
}

Apply itemSize(std::string_view value, std::string& error) {
    auto n = nib::parseNumbers(value, 2);
    if (!n || (*n)[0] < 0 || (*n)[1] < 0) {
        error = "expects width height";
        return {};
    }
    CGSize size{(*n)[0], (*n)[1]};
    return [size](UIView& v) { as<UICollectionView>(v).collectionViewLayout()->setItemSize(size); };
}

Apply plainImage(std::string_view value, std::string& error) {
    return image(value, error, false);
}

Apply systemImage(std::string_view value, std::string& error) {
    return image(value, error, true);
}

using enum UILayoutConstraintAxis;

constexpr Entry entries[] = {
    // UIView
    {"frame", NibTraitView, 0, frame},
    {"backgroundColor", NibTraitView, 0, colour<&UIView::setBackgroundColor>},
    {"tintColor", NibTraitView, 0, colour<&UIView::setTintColor>},
    {"alpha", NibTraitView, 0, number<&UIView::setAlpha, 0, 1>},
    {"hidden", NibTraitView, 0, flag<&UIView::setHidden>},
    {"clipsToBounds", NibTraitView, 0, flag<&UIView::setClipsToBounds>},
    {"userInteractionEnabled", NibTraitView, 0, flag<&UIView::setUserInteractionEnabled>},
    {"cornerRadius", NibTraitView, 0, number<&onLayer<&CALayer::setCornerRadius>, 0, 1000000>},
    {"cornerCurve", NibTraitView, 0, cornerCurve},
    {"borderWidth", NibTraitView, 0, number<&onLayer<&CALayer::setBorderWidth>, 0, 1000000>},
    {"borderColor", NibTraitView, 0, colour<&onLayer<&CALayer::setBorderColor>>},
    {"accessibilityIdentifier", NibTraitView, 0, text<&UIView::setAccessibilityIdentifier>},
    {"tag", NibTraitView, 0, number<&UIView::setTag, -1000000000, 1000000000>},
    {"layoutMargins", NibTraitView, 0, insets<&UIView::setLayoutMargins>},
    {"preservesSuperviewLayoutMargins", NibTraitView, 0,
     flag<&UIView::setPreservesSuperviewLayoutMargins>},
    {"insetsLayoutMarginsFromSafeArea", NibTraitView, 0,
     flag<&UIView::setInsetsLayoutMarginsFromSafeArea>},
    {"translatesAutoresizingMaskIntoConstraints", NibTraitView, 0,
     flag<&UIView::setTranslatesAutoresizingMaskIntoConstraints>},
    {"autoresizingMask", NibTraitView, 0, autoresizingMask},
    {"contentHuggingHorizontal", NibTraitView, 0, number<&setHugging<horizontal>, 1, 1000>},
    {"contentHuggingVertical", NibTraitView, 0, number<&setHugging<vertical>, 1, 1000>},
    {"compressionResistanceHorizontal", NibTraitView, 0,
     number<&setResistance<horizontal>, 1, 1000>},
    {"compressionResistanceVertical", NibTraitView, 0, number<&setResistance<vertical>, 1, 1000>},

    // UILabel
    {"text", NibTraitLabel, 0, text<&UILabel::setText>},
    {"font", NibTraitLabel, 0, font<&UILabel::setFont>},
    {"textColor", NibTraitLabel, 0, colour<&UILabel::setTextColor>},
    {"numberOfLines", NibTraitLabel, 0, number<&UILabel::setNumberOfLines, 0, 10000>},
    {"textAlignment", NibTraitLabel, 0, choice<&UILabel::setTextAlignment, alignments>},
    {"lineBreakMode", NibTraitLabel, 0, choice<&UILabel::setLineBreakMode, lineBreaks>},
    {"enabled", NibTraitLabel, 0, flag<&UILabel::setEnabled>},

    // UIImageView
    {"image", NibTraitImageView, 0, plainImage},
    {"systemImage", NibTraitImageView, 0, systemImage},
    {"renderingMode", NibTraitImageView, 1, choice<&setRenderingMode, renderingModes>},
    {"contentMode", NibTraitImageView, 0, choice<&UIImageView::setContentMode, contentModes>},

    // UIControl
    {"enabled", NibTraitControl, 0, flag<&UIControl::setEnabled>},
    {"selected", NibTraitControl, 0, flag<&UIControl::setSelected>},

    // UIButton
    {"title", NibTraitButton, 0, text<&setTitle>},
    {"titleColor", NibTraitButton, 0, colour<&setTitleColor>},
    {"font", NibTraitButton, 0, font<&setTitleFont>},
    {"image", NibTraitButton, 0, plainImage},
    {"systemImage", NibTraitButton, 0, systemImage},
    {"contentEdgeInsets", NibTraitButton, 0, insets<&UIButton::setContentEdgeInsets>},
    {"imageTitleSpacing", NibTraitButton, 0, number<&UIButton::setImageTitleSpacing, 0, 1000000>},

    // UIStackView
    {"axis", NibTraitStackView, 0, choice<&UIStackView::setAxis, axes>},
    {"spacing", NibTraitStackView, 0, number<&UIStackView::setSpacing, 0, 1000000>},
    {"alignment", NibTraitStackView, 0, choice<&UIStackView::setAlignment, stackAlignments>},
    {"distribution", NibTraitStackView, 0, choice<&UIStackView::setDistribution, distributions>},
    {"layoutMarginsRelativeArrangement", NibTraitStackView, 0,
     flag<&UIStackView::setLayoutMarginsRelativeArrangement>},

    // UIScrollView
    {"pagingEnabled", NibTraitScrollView, 0, flag<&UIScrollView::setPagingEnabled>},
    {"scrollEnabled", NibTraitScrollView, 0, flag<&UIScrollView::setScrollEnabled>},
    {"bounces", NibTraitScrollView, 0, flag<&UIScrollView::setBounces>},
    {"alwaysBounceHorizontal", NibTraitScrollView, 0,
     flag<&UIScrollView::setAlwaysBounceHorizontal>},
    {"alwaysBounceVertical", NibTraitScrollView, 0, flag<&UIScrollView::setAlwaysBounceVertical>},
    {"showsHorizontalScrollIndicator", NibTraitScrollView, 0,
     flag<&UIScrollView::setShowsHorizontalScrollIndicator>},
    {"showsVerticalScrollIndicator", NibTraitScrollView, 0,
     flag<&UIScrollView::setShowsVerticalScrollIndicator>},
    {"delaysContentTouches", NibTraitScrollView, 0, flag<&UIScrollView::setDelaysContentTouches>},
    {"contentInset", NibTraitScrollView, 0, insets<&UIScrollView::setContentInset>},
    {"contentInsetAdjustmentBehavior", NibTraitScrollView, 0,
     choice<&UIScrollView::setContentInsetAdjustmentBehavior, insetBehaviors>},

    // UICollectionView and its flow layout
    {"allowsSelection", NibTraitCollectionView, 0, flag<&UICollectionView::setAllowsSelection>},
    {"scrollDirection", NibTraitCollectionView, 0,
     choice<&onLayout<&UICollectionViewFlowLayout::setScrollDirection>, scrollDirections>},
    {"itemSize", NibTraitCollectionView, 0, itemSize},
    {"minimumLineSpacing", NibTraitCollectionView, 0,
     number<&onLayout<&UICollectionViewFlowLayout::setMinimumLineSpacing>, 0, 1000000>},
    {"minimumInteritemSpacing", NibTraitCollectionView, 0,
     number<&onLayout<&UICollectionViewFlowLayout::setMinimumInteritemSpacing>, 0, 1000000>},
    {"sectionInset", NibTraitCollectionView, 0,
     insets<&onLayout<&UICollectionViewFlowLayout::setSectionInset>>},

    // UITableViewCell
    {"selectionStyle", NibTraitTableViewCell, 0,
     choice<&UITableViewCell::setSelectionStyle, selectionStyles>},

    // UISwitch
    {"on", NibTraitSwitch, 0, flag<&setSwitchOn>},
    {"onTintColor", NibTraitSwitch, 0, colour<&UISwitch::setOnTintColor>},
};

} // namespace

Result<NibProperty> parseNibProperty(std::uint32_t traits, std::string_view name,
                                     std::string_view value) {
    for (const Entry& entry : entries) {
        if (entry.name != name || !(traits & entry.trait)) {
            continue;
        }
        // The table's parsers say why in `error` and return no function.
        std::string error;
        Apply apply = entry.parse(value, error);
        if (!apply) {
            return Failure{"property '" + std::string(name) + "' " + error + " (got '" +
                           std::string(value) + "')"};
        }
        return NibProperty{entry.order, std::move(apply)};
    }
    return Failure{"unknown property '" + std::string(name) + "'"};
}
