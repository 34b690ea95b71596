#include "zthumbnailgetter.h"

ZThumbnailGetter::ZThumbnailGetter()
{
    autoRelease = true;
}
