#include "zmediamanager.h"

#include "zmediatypes.h"

ZMediaManager::ZMediaManager()
{
    autoRelease = true;
}

int ZMediaManager::typeFlags(int mediaType)
{
    switch (mediaType) {
    case MT_Video:
    case MT_Audio:
    case MT_CaptureCard:
    case MT_NetworkStream:
    case MT_Playlist:
    case MT_NDI:
        return TypeHasSound;
    default:
        return 0;
    }
}
