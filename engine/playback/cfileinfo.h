#pragma once

#include "engine/core/reelboxtypes.h"

struct AVFormatContext;
struct AVStream;
struct FILE_INFO;

// Probes a media file (or a picture folder) into a FILE_INFO record: container, duration, up to
// 16 video streams and 16 audio tracks. Any thread; no engine state.
class CFileInfo
{
public:
    // Fills a picture folder's record; true when done. Supplied by the picture-sequence source.
    using SequenceProbe = bool (*)(const char *utf8Folder, FILE_INFO *info);

    // 1 when the record was filled, 0 otherwise (the record may hold texts already).
    static int GetFileInfo(const char16_t *path, FILE_INFO *info);
    static bool fillFileInfo(AVFormatContext *input, FILE_INFO *info);
    static float guessSampleAspectRatio(AVStream *stream);
    static void setSequenceProbe(SequenceProbe probe);
};
