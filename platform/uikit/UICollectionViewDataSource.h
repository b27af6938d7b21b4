#pragma once

#include "platform/uikit/NSIndexPath.h"

#include <memory>

class UICollectionView;
class UICollectionViewCell;

// Where a collection view gets its items. The collection view holds it weakly.
class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;

    virtual NSInteger numberOfSectionsInCollectionView(UICollectionView& collectionView) {
        (void)collectionView;
        return 1;
    }
    virtual NSInteger numberOfItemsInSection(UICollectionView& collectionView,
                                             NSInteger section) = 0;
    // A cell from dequeueReusableCellWithReuseIdentifier, configured for the item. Never null.
    virtual std::shared_ptr<UICollectionViewCell>
    cellForItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) = 0;
};
