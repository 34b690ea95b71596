#include "zthumbnailgetter.h"

ZThumbnailGetter::ZThumbnailGetter()
{
    autoRelease = true;
}

void ZThumbnailGetter::loadThumbnail(ZMediaItemBase *item, QPixmap *thumbnail)
{
    // Thumbnails are not made yet: the item shows its default display picture.
    Q_UNUSED(item)
    Q_UNUSED(thumbnail)
}
