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
#include <span>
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

template <class Make>
Apply number(std::string_view value, std::string& error, double min, double max, Make make) {
    auto parsed = nib::parseNumber(value);
    if (!parsed || *parsed < min || *parsed > max) {
        error = "expects a number from " + format(min) + " to " + format(max);
        return {};
    }
    return make(*parsed);
}

template <class Make> Apply boolean(std::string_view value, std::string& error, Make make) {
    auto parsed = nib::parseBool(value);
    if (!parsed) {
        error = "expects true or false";
        return {};
    }
    return make(*parsed);
}

template <class Make> Apply color(std::string_view value, std::string& error, Make make) {
    auto parsed = nib::parseColor(value);
    if (!parsed) {
        error = value.starts_with("named:") ? "names a colour the asset catalogue lacks"
                                            : "is not a colour";
        return {};
    }
    return make(*parsed);
}

template <class Enum, std::size_t N, class Make>
Apply choice(std::string_view value, std::string& error,
             const std::pair<std::string_view, Enum> (&table)[N], Make make) {
    auto parsed = lookup<Enum>(table, value);
    if (!parsed) {
        error = "expects one of:";
        for (const auto& [name, entry] : table) {
            error += " " + std::string(name);
        }
        return {};
    }
    return make(*parsed);
}

Apply priority(std::string_view value, std::string& error, UILayoutConstraintAxis axis,
               bool hugging) {
    return number(value, error, 1, 1000, [axis, hugging](double p) -> Apply {
        return [axis, hugging, p](UIView& v) {
            if (hugging) {
                v.setContentHuggingPriority(static_cast<UILayoutPriority>(p), axis);
            } else {
                v.setContentCompressionResistancePriority(static_cast<UILayoutPriority>(p), axis);
            }
        };
    });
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

Apply insets(std::string_view value, std::string& error, void (*set)(UIView&, UIEdgeInsets)) {
    auto n = nib::parseNumbers(value, 4);
    if (!n) {
        error = "expects top left bottom right";
        return {};
    }
    UIEdgeInsets insets{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
    return [insets, set](UIView& v) { set(v, insets); };
}

// A boolean property of a scroll view.
template <void (UIScrollView::*Set)(bool)>
Apply scrollFlag(std::string_view value, std::string& error) {
    return boolean(value, error, [](bool b) -> Apply {
        return [b](UIView& v) { (as<UIScrollView>(v).*Set)(b); };
    });
}

// A spacing of a collection view's flow layout.
template <void (UICollectionViewFlowLayout::*Set)(CGFloat)>
Apply layoutSpacing(std::string_view value, std::string& error) {
    return number(value, error, 0, 1e6, [](double d) -> Apply {
        return [d](UIView& v) { (as<UICollectionView>(v).collectionViewLayout().get()->*Set)(d); };
    });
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

constexpr Entry entries[] = {
    // UIView
    {"frame", NibTraitView, 0,
     [](std::string_view value, std::string& error) -> Apply {
         auto n = nib::parseNumbers(value, 4);
         if (!n || (*n)[2] < 0 || (*n)[3] < 0) {
             error = "expects x y width height";
             return {};
         }
         CGRect frame{{(*n)[0], (*n)[1]}, {(*n)[2], (*n)[3]}};
         return [frame](UIView& v) { v.setFrame(frame); };
     }},
    {"backgroundColor", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return color(value, error, [](UIColor c) -> Apply {
             return [c](UIView& v) { v.setBackgroundColor(c); };
         });
     }},
    {"tintColor", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return color(value, error,
                      [](UIColor c) -> Apply { return [c](UIView& v) { v.setTintColor(c); }; });
     }},
    {"alpha", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return number(value, error, 0, 1,
                       [](double a) -> Apply { return [a](UIView& v) { v.setAlpha(a); }; });
     }},
    {"hidden", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error,
                        [](bool b) -> Apply { return [b](UIView& v) { v.setHidden(b); }; });
     }},
    {"clipsToBounds", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error, [](bool b) -> Apply {
             return [b](UIView& v) { v.setClipsToBounds(b); };
         });
     }},
    {"userInteractionEnabled", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error, [](bool b) -> Apply {
             return [b](UIView& v) { v.setUserInteractionEnabled(b); };
         });
     }},
    {"cornerRadius", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return number(value, error, 0, 1e6, [](double r) -> Apply {
             return [r](UIView& v) { v.layer().setCornerRadius(r); };
         });
     }},
    {"cornerCurve", NibTraitView, 0,
     [](std::string_view value, std::string& error) -> Apply {
         if (value != kCACornerCurveContinuous && value != kCACornerCurveCircular) {
             error = "expects continuous or circular";
             return {};
         }
         std::string curve(value);
         return [curve](UIView& v) { v.layer().setCornerCurve(curve); };
     }},
    {"borderWidth", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return number(value, error, 0, 1e6, [](double w) -> Apply {
             return [w](UIView& v) { v.layer().setBorderWidth(w); };
         });
     }},
    {"borderColor", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return color(value, error, [](UIColor c) -> Apply {
             return [c](UIView& v) { v.layer().setBorderColor(c); };
         });
     }},
    {"accessibilityIdentifier", NibTraitView, 0,
     [](std::string_view value, std::string&) -> Apply {
         std::string identifier(value);
         return [identifier](UIView& v) { v.setAccessibilityIdentifier(identifier); };
     }},
    {"tag", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return number(value, error, -1e9, 1e9, [](double t) -> Apply {
             return [t](UIView& v) { v.setTag(static_cast<int>(t)); };
         });
     }},
    {"layoutMargins", NibTraitView, 0,
     [](std::string_view value, std::string& error) -> Apply {
         auto n = nib::parseNumbers(value, 4);
         if (!n) {
             error = "expects top left bottom right";
             return {};
         }
         UIEdgeInsets insets{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
         return [insets](UIView& v) { v.setLayoutMargins(insets); };
     }},
    {"preservesSuperviewLayoutMargins", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error, [](bool b) -> Apply {
             return [b](UIView& v) { v.setPreservesSuperviewLayoutMargins(b); };
         });
     }},
    {"insetsLayoutMarginsFromSafeArea", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error, [](bool b) -> Apply {
             return [b](UIView& v) { v.setInsetsLayoutMarginsFromSafeArea(b); };
         });
     }},
    {"translatesAutoresizingMaskIntoConstraints", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error, [](bool b) -> Apply {
             return [b](UIView& v) { v.setTranslatesAutoresizingMaskIntoConstraints(b); };
         });
     }},
    {"autoresizingMask", NibTraitView, 0,
     [](std::string_view value, std::string& error) -> Apply {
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
     }},
    {"contentHuggingHorizontal", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return priority(value, error, UILayoutConstraintAxis::horizontal, true);
     }},
    {"contentHuggingVertical", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return priority(value, error, UILayoutConstraintAxis::vertical, true);
     }},
    {"compressionResistanceHorizontal", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return priority(value, error, UILayoutConstraintAxis::horizontal, false);
     }},
    {"compressionResistanceVertical", NibTraitView, 0,
     [](std::string_view value, std::string& error) {
         return priority(value, error, UILayoutConstraintAxis::vertical, false);
     }},

    // UILabel
    {"text", NibTraitLabel, 0,
     [](std::string_view value, std::string&) -> Apply {
         std::string text(value);
         return [text](UIView& v) { as<UILabel>(v).setText(text); };
     }},
    {"font", NibTraitLabel, 0,
     [](std::string_view value, std::string& error) -> Apply {
         auto font = nib::parseFont(value);
         if (!font) {
             error = "expects a size with an optional weight, or a text style";
             return {};
         }
         return [f = *font](UIView& v) { as<UILabel>(v).setFont(f); };
     }},
    {"textColor", NibTraitLabel, 0,
     [](std::string_view value, std::string& error) {
         return color(value, error, [](UIColor c) -> Apply {
             return [c](UIView& v) { as<UILabel>(v).setTextColor(c); };
         });
     }},
    {"numberOfLines", NibTraitLabel, 0,
     [](std::string_view value, std::string& error) {
         return number(value, error, 0, 10000, [](double n) -> Apply {
             return [n](UIView& v) { as<UILabel>(v).setNumberOfLines(static_cast<int>(n)); };
         });
     }},
    {"textAlignment", NibTraitLabel, 0,
     [](std::string_view value, std::string& error) {
         return choice(value, error, alignments, [](NSTextAlignment a) -> Apply {
             return [a](UIView& v) { as<UILabel>(v).setTextAlignment(a); };
         });
     }},
    {"lineBreakMode", NibTraitLabel, 0,
     [](std::string_view value, std::string& error) {
         return choice(value, error, lineBreaks, [](NSLineBreakMode m) -> Apply {
             return [m](UIView& v) { as<UILabel>(v).setLineBreakMode(m); };
         });
     }},
    {"enabled", NibTraitLabel, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error, [](bool b) -> Apply {
             return [b](UIView& v) { as<UILabel>(v).setEnabled(b); };
         });
     }},

    // UIImageView
    {"image", NibTraitImageView, 0,
     [](std::string_view value, std::string& error) { return image(value, error, false); }},
    {"systemImage", NibTraitImageView, 0,
     [](std::string_view value, std::string& error) { return image(value, error, true); }},
    {"renderingMode", NibTraitImageView, 1,
     [](std::string_view value, std::string& error) {
         return choice(value, error, renderingModes, [](UIImageRenderingMode m) -> Apply {
             return [m](UIView& v) {
                 auto& imageView = as<UIImageView>(v);
                 if (imageView.image()) {
                     imageView.setImage(imageView.image()->imageWithRenderingMode(m));
}
             };
         });
     }},
    {"contentMode", NibTraitImageView, 0,
     [](std::string_view value, std::string& error) {
         return choice(value, error, contentModes, [](UIViewContentMode m) -> Apply {
             return [m](UIView& v) { as<UIImageView>(v).setContentMode(m); };
         });
     }},

    // UIControl
    {"enabled", NibTraitControl, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error, [](bool b) -> Apply {
             return [b](UIView& v) { as<UIControl>(v).setEnabled(b); };
         });
     }},
    {"selected", NibTraitControl, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error, [](bool b) -> Apply {
             return [b](UIView& v) { as<UIControl>(v).setSelected(b); };
         });
     }},

    // UIButton: titles, colours and images are those of the normal state.
    {"title", NibTraitButton, 0,
     [](std::string_view value, std::string&) -> Apply {
         std::string title(value);
         return [title](UIView& v) { as<UIButton>(v).setTitle(title, UIControlStateNormal); };
     }},
    {"titleColor", NibTraitButton, 0,
     [](std::string_view value, std::string& error) {
         return color(value, error, [](UIColor c) -> Apply {
             return [c](UIView& v) { as<UIButton>(v).setTitleColor(c, UIControlStateNormal); };
         });
     }},
    {"font", NibTraitButton, 0,
     [](std::string_view value, std::string& error) -> Apply {
         auto font = nib::parseFont(value);
         if (!font) {
             error = "expects a size with an optional weight, or a text style";
             return {};
         }
         return [f = *font](UIView& v) { as<UIButton>(v).titleLabel()->setFont(f); };
     }},
    {"image", NibTraitButton, 0,
     [](std::string_view value, std::string& error) { return image(value, error, false); }},
    {"systemImage", NibTraitButton, 0,
     [](std::string_view value, std::string& error) { return image(value, error, true); }},
    {"contentEdgeInsets", NibTraitButton, 0,
     [](std::string_view value, std::string& error) -> Apply {
         auto n = nib::parseNumbers(value, 4);
         if (!n) {
             error = "expects top left bottom right";
             return {};
         }
         UIEdgeInsets insets{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
         return [insets](UIView& v) { as<UIButton>(v).setContentEdgeInsets(insets); };
     }},
    {"imageTitleSpacing", NibTraitButton, 0,
     [](std::string_view value, std::string& error) {
         return number(value, error, 0, 1e6, [](double s) -> Apply {
             return [s](UIView& v) { as<UIButton>(v).setImageTitleSpacing(s); };
         });
     }},

    // UIStackView
    {"axis", NibTraitStackView, 0,
     [](std::string_view value, std::string& error) {
         return choice(value, error, axes, [](UILayoutConstraintAxis a) -> Apply {
             return [a](UIView& v) { as<UIStackView>(v).setAxis(a); };
         });
     }},
    {"spacing", NibTraitStackView, 0,
     [](std::string_view value, std::string& error) {
         return number(value, error, 0, 1e6, [](double s) -> Apply {
             return [s](UIView& v) { as<UIStackView>(v).setSpacing(s); };
         });
     }},
    {"alignment", NibTraitStackView, 0,
     [](std::string_view value, std::string& error) {
         return choice(value, error, stackAlignments, [](UIStackViewAlignment a) -> Apply {
             return [a](UIView& v) { as<UIStackView>(v).setAlignment(a); };
         });
     }},
    {"distribution", NibTraitStackView, 0,
     [](std::string_view value, std::string& error) {
         return choice(value, error, distributions, [](UIStackViewDistribution d) -> Apply {
             return [d](UIView& v) { as<UIStackView>(v).setDistribution(d); };
         });
     }},
    {"layoutMarginsRelativeArrangement", NibTraitStackView, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error, [](bool b) -> Apply {
             return [b](UIView& v) { as<UIStackView>(v).setLayoutMarginsRelativeArrangement(b); };
         });
     }},

    // UIScrollView
    {"pagingEnabled", NibTraitScrollView, 0, scrollFlag<&UIScrollView::setPagingEnabled>},
    {"scrollEnabled", NibTraitScrollView, 0, scrollFlag<&UIScrollView::setScrollEnabled>},
    {"bounces", NibTraitScrollView, 0, scrollFlag<&UIScrollView::setBounces>},
    {"alwaysBounceHorizontal", NibTraitScrollView, 0,
     scrollFlag<&UIScrollView::setAlwaysBounceHorizontal>},
    {"alwaysBounceVertical", NibTraitScrollView, 0,
     scrollFlag<&UIScrollView::setAlwaysBounceVertical>},
    {"showsHorizontalScrollIndicator", NibTraitScrollView, 0,
     scrollFlag<&UIScrollView::setShowsHorizontalScrollIndicator>},
    {"showsVerticalScrollIndicator", NibTraitScrollView, 0,
     scrollFlag<&UIScrollView::setShowsVerticalScrollIndicator>},
    {"delaysContentTouches", NibTraitScrollView, 0,
     scrollFlag<&UIScrollView::setDelaysContentTouches>},
    {"contentInset", NibTraitScrollView, 0,
     [](std::string_view value, std::string& error) {
         return insets(value, error,
                       [](UIView& v, UIEdgeInsets i) { as<UIScrollView>(v).setContentInset(i); });
     }},
    {"contentInsetAdjustmentBehavior", NibTraitScrollView, 0,
     [](std::string_view value, std::string& error) {
         return choice(value, error, insetBehaviors,
                       [](UIScrollViewContentInsetAdjustmentBehavior b) -> Apply {
                           return [b](UIView& v) {
                               as<UIScrollView>(v).setContentInsetAdjustmentBehavior(b);
                           };
                       });
     }},

    // UICollectionView and its flow layout
    {"allowsSelection", NibTraitCollectionView, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error, [](bool b) -> Apply {
             return [b](UIView& v) { as<UICollectionView>(v).setAllowsSelection(b); };
         });
     }},
    {"scrollDirection", NibTraitCollectionView, 0,
     [](std::string_view value, std::string& error) {
         return choice(value, error, scrollDirections,
                       [](UICollectionViewScrollDirection d) -> Apply {
                           return [d](UIView& v) {
                               as<UICollectionView>(v).collectionViewLayout()->setScrollDirection(
                                   d);
                           };
                       });
     }},
    {"itemSize", NibTraitCollectionView, 0,
     [](std::string_view value, std::string& error) -> Apply {
         auto n = nib::parseNumbers(value, 2);
         if (!n || (*n)[0] < 0 || (*n)[1] < 0) {
             error = "expects width height";
             return {};
         }
         CGSize size{(*n)[0], (*n)[1]};
         return
             [size](UIView& v) { as<UICollectionView>(v).collectionViewLayout()->setItemSize(size); };
     }},
    {"minimumLineSpacing", NibTraitCollectionView, 0,
     layoutSpacing<&UICollectionViewFlowLayout::setMinimumLineSpacing>},
    {"minimumInteritemSpacing", NibTraitCollectionView, 0,
     layoutSpacing<&UICollectionViewFlowLayout::setMinimumInteritemSpacing>},
    {"sectionInset", NibTraitCollectionView, 0,
     [](std::string_view value, std::string& error) {
         return insets(value, error, [](UIView& v, UIEdgeInsets i) {
             as<UICollectionView>(v).collectionViewLayout()->setSectionInset(i);
         });
     }},

    // UITableViewCell
    {"selectionStyle", NibTraitTableViewCell, 0,
     [](std::string_view value, std::string& error) {
         return choice(value, error, selectionStyles, [](UITableViewCellSelectionStyle st) -> Apply {
             return [st](UIView& v) { as<UITableViewCell>(v).setSelectionStyle(st); };
         });
     }},

    // UISwitch
    {"on", NibTraitSwitch, 0,
     [](std::string_view value, std::string& error) {
         return boolean(value, error, [](bool b) -> Apply {
             return [b](UIView& v) { as<UISwitch>(v).setOn(b); };
         });
     }},
    {"onTintColor", NibTraitSwitch, 0,
     [](std::string_view value, std::string& error) {
         return color(value, error, [](UIColor c) -> Apply {
             return [c](UIView& v) { as<UISwitch>(v).setOnTintColor(c); };
         });
     }},
};

} // namespace

NibProperty parseNibProperty(std::uint32_t traits, std::string_view name, std::string_view value,
                             std::string& error) {
    for (const Entry& entry : entries) {
        if (entry.name != name || !(traits & entry.trait)) {
            continue;
        }
        Apply apply = entry.parse(value, error);
        if (!apply) {
            error = "property '" + std::string(name) + "' " + error + " (got '" +
                    std::string(value) + "')";
        }
        return {entry.order, std::move(apply)};
    }
    error = "unknown property '" + std::string(name) + "'";
    return {};
}
