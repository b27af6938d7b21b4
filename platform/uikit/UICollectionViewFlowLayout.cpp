#include "platform/uikit/UICollectionViewFlowLayout.h"

#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UICollectionViewDelegateFlowLayout.h"

#include <algorithm>

void UICollectionViewFlowLayout::setScrollDirection(UICollectionViewScrollDirection direction) {
    scrollDirection_ = direction;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setItemSize(CGSize size) {
    itemSize_ = size;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumLineSpacing(CGFloat spacing) {
    lineSpacing_ = spacing;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumInteritemSpacing(CGFloat spacing) {
    interitemSpacing_ = spacing;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setSectionInset(UIEdgeInsets inset) {
    sectionInset_ = inset;
    invalidateLayout();
}

void UICollectionViewFlowLayout::invalidateLayout() {
    valid_ = false;
    if (collectionView_) {
        collectionView_->setNeedsLayout();
    }
}

void UICollectionViewFlowLayout::prepare() {
    valid_ = true;
    frames_.clear();
    contentSize_ = CGSizeZero;
    UICollectionView* view = collectionView_;
    if (!view) {
        return;
    }
    auto delegate = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(
        view->collectionDelegate_.lock());
    bool vertical = scrollDirection_ == UICollectionViewScrollDirection::vertical;
    CGSize bounds = view->bounds().size;
    UIEdgeInsets inset = view->adjustedContentInset();
    // The room across the scrolling direction that lines fill.
    CGFloat across = vertical ? bounds.width - inset.left - inset.right
                              : bounds.height - inset.top - inset.bottom;
    CGFloat along = 0;
    for (std::size_t s = 0; s < view->counts_.size(); ++s) {
        NSInteger section = NSInteger(s);
        UIEdgeInsets sectionInset =
            delegate ? delegate->insetForSectionAtIndex(*view, *this, section) : sectionInset_;
        CGFloat lineSpacing =
            delegate ? delegate->minimumLineSpacingForSectionAtIndex(*view, *this, section)
                     : lineSpacing_;
        CGFloat interitem =
            delegate ? delegate->minimumInteritemSpacingForSectionAtIndex(*view, *this, section)
                     : interitemSpacing_;
        CGFloat start = vertical ? sectionInset.left : sectionInset.top;
        CGFloat limit = across - (vertical ? sectionInset.right : sectionInset.bottom);
        along += vertical ? sectionInset.top : sectionInset.left;
        std::vector<CGRect> frames;
        CGFloat cross = start;
        CGFloat thickness = 0;
        bool lineEmpty = true;
        for (NSInteger item = 0; item < view->counts_[s]; ++item) {
            CGSize size = delegate ? delegate->sizeForItemAtIndexPath(
                                         *view, *this, NSIndexPath::indexPathForItem(item, section))
                                   : itemSize_;
            CGFloat crossLength = vertical ? size.width : size.height;
            CGFloat alongLength = vertical ? size.height : size.width;
            if (!lineEmpty && cross + interitem + crossLength > limit) {
                along += thickness + lineSpacing;
                cross = start;
                thickness = 0;
                lineEmpty = true;
            }
            if (!lineEmpty) {
                cross += interitem;
            }
            frames.push_back(vertical ? CGRect{{cross, along}, size}
                                      : CGRect{{along, cross}, size});
            cross += crossLength;
            thickness = std::max(thickness, alongLength);
            lineEmpty = false;
        }
        along += thickness;
        along += vertical ? sectionInset.bottom : sectionInset.right;
        frames_.push_back(std::move(frames));
    }
    CGFloat acrossContent = std::max<CGFloat>(0, across);
    contentSize_ = vertical ? CGSize{acrossContent, along} : CGSize{along, acrossContent};
}
