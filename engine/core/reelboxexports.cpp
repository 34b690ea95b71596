#include "reelbox.h"

#include "cbstr.h"
#include "cdisplaytopology.h"
#include "cenginelog.h"
#include "creelboxtesthooks.h"
#include "cvideoplayercom.h"

extern "C" {

const int32_t NvOptimusEnablementCuda = 1;

IVideoPlayerCOM *GetVideoPlayerInstance()
{
    return CVideoPlayerCOM::instance();
}

IBasePlayer *CreatePlayer()
{
    // The stand-alone preview player comes with the playback objects
    return nullptr;
}

int GetFileInfo(const char16_t *, FILE_INFO *)
{
    // The media probe comes with the decoding objects
    return 0;
}

int SaveVideoSnapshot(const char16_t *, int64_t, int, int, const char16_t *)
{
    // Snapshots come with the decoding objects
    return 0;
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
