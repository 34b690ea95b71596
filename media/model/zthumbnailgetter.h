#pragma once

#include <QObject>

#include "zinstance.h"

class QPixmap;
class ZMediaItemBase;

// Hands out thumbnails of media files.
class ZV_EXPORT ZThumbnailGetter : public QObject, public Instance<ZThumbnailGetter>
{
    Q_OBJECT
    friend class Instance<ZThumbnailGetter>;

public:
    // Fills the item's thumbnail when one is made; the item keeps its picture until then.
    void loadThumbnail(ZMediaItemBase *item, QPixmap *thumbnail);

private:
    ZThumbnailGetter();
};
