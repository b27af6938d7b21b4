#pragma once

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIScrollViewDelegate.h"

class UICollectionView;

// What a collection view tells about touches on its items. Every method has the platform's
// default.
class UICollectionViewDelegate : public virtual UIScrollViewDelegate {
public:
    // An item that may not be highlighted is not selected by a tap either.
    virtual bool shouldHighlightItemAtIndexPath(UICollectionView& collectionView,
                                                const NSIndexPath& indexPath) {
        (void)collectionView, (void)indexPath;
        return true;
    }
    virtual void didSelectItemAtIndexPath(UICollectionView& collectionView,
                                          const NSIndexPath& indexPath) {
        (void)collectionView, (void)indexPath;
    }
    virtual void didDeselectItemAtIndexPath(UICollectionView& collectionView,
                                            const NSIndexPath& indexPath) {
        (void)collectionView, (void)indexPath;
    }
};
