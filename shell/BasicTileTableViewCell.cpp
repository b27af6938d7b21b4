#include "shell/BasicTileTableViewCell.h"

#include "ui/HighlightAnimations.h"

#include <string>

std::vector<NibOutlet> BasicTileTableViewCell::nibOutlets() {
    return {outlet("tileView", tileView),
            outlet("titleLabel", titleLabel),
            outlet("iconImageView", iconImageView),
            outlet("counterStackView", counterStackView),
            outlet("counterValueLabel", counterValueLabel),
            outlet("counterPercentLabel", counterPercentLabel),
            outlet("counterTextLabel", counterTextLabel),
            outlet("accessoryTextLabel", accessoryTextLabel)};
}

void BasicTileTableViewCell::awakeFromNib() {
    UITableViewCell::awakeFromNib();
    // The tile shows a press itself, by fading and shrinking.
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    auto tile = tileView.lock();
    tile->layer().setCornerRadius(12);
    tile->setClipsToBounds(true);
    tile->layer().setCornerCurve(kCACornerCurveContinuous);
}

void BasicTileTableViewCell::setCounter(long value, std::optional<bool> percent) {
    auto stack = counterStackView.lock();
    auto valueLabel = counterValueLabel.lock();
    auto percentLabel = counterPercentLabel.lock();
    valueLabel->setHidden(!percent.has_value());
    valueLabel->setText(percent ? std::to_string(value) : std::string());
    stack->setCustomSpacing(!percent ? 0 : *percent ? 2 : 8, valueLabel);
    percentLabel->setHidden(!percent.value_or(false));
    stack->setCustomSpacing(percent.value_or(false) ? 8 : 0, percentLabel);
}

void BasicTileTableViewCell::setHighlighted(bool highlighted, bool animated) {
    UITableViewCell::setHighlighted(highlighted, animated);
    auto tile = tileView.lock();
    animateHighlightAlpha(tile, highlighted, 0.7);
    animateHighlightScale(tile, highlighted, 0.97);
}
