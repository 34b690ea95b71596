#pragma once

#include "cpicturefeedsource.h"
#include "engine/core/memoryimageinfo.h"

#include <cstdint>
#include <string>

class CMediaSample;

// The media source of pictures made by the host: its worker asks the host for the next picture
// (IVideoPlayerCallback::OnRequestImage) and queues what it gets, the whole picture or only a
// changed part that the renderer writes into the existing texture.
class CMemoryImage : public CPictureFeedSource
{
public:
    CMemoryImage();
    ~CMemoryImage() override;

    bool Init() override;
    CBaseInputSource *Clone() override;
    int32_t GetSourceKind() override { return m_live ? 1 : 2; }

    // False when the size exceeds the maximum texture size.
    bool Open(const std::u16string &name, int32_t width, int32_t height, int64_t playDuration, bool live, bool pushMode);

protected:
    int ThreadProc() override;

private:
    // Queues what the host answered; false when nothing was delivered.
    bool deliverImage(MEMORY_IMAGE_INFO *record, CMediaSample **sample);

    std::u16string m_name;
    bool m_live = false;
    bool m_pushMode = false;
    int64_t m_openDuration = 0;
};
