#pragma once

#include <QObject>

#include "zinstance.h"

// Hands out thumbnails of media files.
class ZV_EXPORT ZThumbnailGetter : public QObject, public Instance<ZThumbnailGetter>
{
    Q_OBJECT
    friend class Instance<ZThumbnailGetter>;

private:
    ZThumbnailGetter();
};
