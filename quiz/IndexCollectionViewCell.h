#pragma once

#include "platform/uikit/UICollectionViewCell.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <memory>
#include <vector>

// One numbered item of the quiz's question strip, coloured by the question's answer state, with
// a marker on the current question.
class IndexCollectionViewCell : public UICollectionViewCell {
public:
    enum class State { unanswered, correct, wrong };

    std::shared_ptr<UIView> buttonView() const;
    std::shared_ptr<UILabel> indexLabel() const;
    std::shared_ptr<UIImageView> currentCellImageView() const;

    void configureIndexCell(State state, bool current);

    std::vector<NibOutlet> nibOutlets() override;
    void setHighlighted(bool highlighted) override;

private:
    std::weak_ptr<UIView> buttonView_;
    std::weak_ptr<UILabel> indexLabel_;
    std::weak_ptr<UIImageView> currentCellImageView_;
};
