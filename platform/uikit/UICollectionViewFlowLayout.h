#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/NSIndexPath.h"

#include <vector>

class UICollectionView;

enum class UICollectionViewScrollDirection { vertical, horizontal };

// Items in lines: rows that wrap downwards when scrolling vertically, columns that wrap to the
// right when scrolling horizontally. Sizes and spacing come from the properties here, or from
// the collection view's delegate when it is a UICollectionViewDelegateFlowLayout.
class UICollectionViewFlowLayout {
public:
    UICollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(UICollectionViewScrollDirection direction);
    CGSize itemSize() const { return itemSize_; }
    void setItemSize(CGSize size);
    CGFloat minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(CGFloat spacing);
    CGFloat minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(CGFloat spacing);
    UIEdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(UIEdgeInsets inset);

    // The collection view this layout serves; null before it is given to one.
    UICollectionView* collectionView() const { return collectionView_; }
    // Computes the items' frames again the next time they are needed.
    void invalidateLayout();

    // For the collection view: the frames of all items, section by section, and the size of
    // the whole content.
    void prepare();
    const std::vector<std::vector<CGRect>>& itemFrames() const { return frames_; }
    CGSize collectionViewContentSize() const { return contentSize_; }
    bool isValid() const { return valid_; }

private:
    friend class UICollectionView;

    UICollectionViewScrollDirection scrollDirection_ = UICollectionViewScrollDirection::vertical;
    CGSize itemSize_{50, 50};
    CGFloat lineSpacing_ = 10;
    CGFloat interitemSpacing_ = 10;
    UIEdgeInsets sectionInset_{};
    UICollectionView* collectionView_ = nullptr;
    bool valid_ = false;
    std::vector<std::vector<CGRect>> frames_;
    CGSize contentSize_{};
};
