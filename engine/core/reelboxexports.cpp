#include "reelbox.h"

#include <new>

#include "cbstr.h"
#include "cdisplaytopology.h"
#include "engine/playback/cffplay.h"
#include "cenginelog.h"
#include "engine/playback/cfileinfo.h"
#include "creelboxtesthooks.h"
#include "engine/playback/cvideosnapshot.h"
#include "cvideoplayercom.h"

extern "C" {

const int32_t NvOptimusEnablementCuda = 1;

IVideoPlayerCOM *GetVideoPlayerInstance()
{
    return CVideoPlayerCOM::instance();
}

IBasePlayer *CreatePlayer()
{
    return new (std::nothrow) CFFPlay;
}

int GetFileInfo(const char16_t *path, FILE_INFO *info)
{
    return CFileInfo::GetFileInfo(path, info);
}

int SaveVideoSnapshot(const char16_t *videoPath, int64_t timeMs, int width, int height, const char16_t *imagePath)
{
    return CVideoSnapshot::saveVideoSnapshot(videoPath, timeMs, width, height, imagePath);
}

void CancelVideoSnapshots()
{
    CVideoSnapshot::cancelAll();
}

int ExtendMonitor(int extend)
{
    return CDisplayTopology::extendMonitor(extend);
}

BSTR ReelboxAllocString(const char16_t *text)
{
    return CBstr::alloc(text);
}

void ReelboxFreeString(BSTR text)
{
    CBstr::free(text);
}

uint32_t ReelboxStringLen(BSTR text)
{
    return CBstr::length(text);
}

void SetEngineLogFolder(const char *utf8Folder)
{
    CEngineLog::setLogFolder(utf8Folder);
}

IReelboxTestHooks *ReelboxTestHooks()
{
    return CReelboxTestHooks::instance();
}

} // extern "C"
