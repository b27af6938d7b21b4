#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UICollectionViewDelegate.h"

class UICollectionViewFlowLayout;

// Per-item sizes and per-section spacing for a flow layout. By default each answers with the
// layout's own property.
class UICollectionViewDelegateFlowLayout : public UICollectionViewDelegate {
public:
    virtual CGSize sizeForItemAtIndexPath(UICollectionView& collectionView,
                                          UICollectionViewFlowLayout& layout,
                                          const NSIndexPath& indexPath);
    virtual UIEdgeInsets insetForSectionAtIndex(UICollectionView& collectionView,
                                                UICollectionViewFlowLayout& layout,
                                                NSInteger section);
    virtual CGFloat minimumLineSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                        UICollectionViewFlowLayout& layout,
                                                        NSInteger section);
    virtual CGFloat minimumInteritemSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                             UICollectionViewFlowLayout& layout,
                                                             NSInteger section);
};
