#include "platform/uikit/UICollectionViewDelegateFlowLayout.h"

#include "platform/uikit/UICollectionViewFlowLayout.h"

CGSize UICollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(
    UICollectionView&, UICollectionViewFlowLayout& layout, const NSIndexPath&) {
    return layout.itemSize();
}

UIEdgeInsets UICollectionViewDelegateFlowLayout::insetForSectionAtIndex(
    UICollectionView&, UICollectionViewFlowLayout& layout, NSInteger) {
    return layout.sectionInset();
}

CGFloat UICollectionViewDelegateFlowLayout::minimumLineSpacingForSectionAtIndex(
    UICollectionView&, UICollectionViewFlowLayout& layout, NSInteger) {
    return layout.minimumLineSpacing();
}

CGFloat UICollectionViewDelegateFlowLayout::minimumInteritemSpacingForSectionAtIndex(
    UICollectionView&, UICollectionViewFlowLayout& layout, NSInteger) {
    return layout.minimumInteritemSpacing();
}
