#include "quiz/IndexCollectionViewCell.h"

#include "quiz/RequiredOutlet.h"

#include "ui/AppColors.h"
#include "ui/HighlightAnimations.h"

std::shared_ptr<UIView> IndexCollectionViewCell::buttonView() const {
    return requiredOutlet(buttonView_, "IndexCollectionViewCell", "buttonView");
}

std::shared_ptr<UILabel> IndexCollectionViewCell::indexLabel() const {
    return requiredOutlet(indexLabel_, "IndexCollectionViewCell", "indexLabel");
}

std::shared_ptr<UIImageView> IndexCollectionViewCell::currentCellImageView() const {
    return requiredOutlet(currentCellImageView_, "IndexCollectionViewCell", "currentCellImageView");
}

std::vector<NibOutlet> IndexCollectionViewCell::nibOutlets() {
    return {outlet("buttonView", buttonView_), outlet("indexLabel", indexLabel_),
            outlet("currentCellImageView", currentCellImageView_)};
}

void IndexCollectionViewCell::configureIndexCell(State state, bool current) {
    auto background = buttonView();
    auto label = indexLabel();
    switch (state) {
    case State::correct:
        background->setBackgroundColor(appGreenColor());
        label->setTextColor(UIColor::whiteColor());
        break;
    case State::wrong:
        background->setBackgroundColor(appRedColor());
        label->setTextColor(UIColor::whiteColor());
        break;
    case State::unanswered:
        background->setBackgroundColor(current ? UIColor::systemGray3Color()
                                               : UIColor::secondarySystemBackgroundColor());
        label->setTextColor(UIColor::labelColor());
        break;
    }
    currentCellImageView()->setHidden(!current);
}

void IndexCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    animateHighlightAlpha(buttonView(), isHighlighted(), 0.5);
}
