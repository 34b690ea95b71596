#pragma once

#include "cpicturefeedsource.h"

#include <atomic>
#include <cstdint>
#include <string>

// The media source of pictures another program publishes under a Spout sender name. The worker
// keeps one receiver for the name, takes each new picture as an RGBA frame (time stamp 0) and
// tries again every 10 ms while the sender is missing, so a sender that starts later is picked
// up.
class CSpoutImage : public CPictureFeedSource
{
public:
    CSpoutImage();
    ~CSpoutImage() override;

    bool Init() override;
    CBaseInputSource *Clone() override;
    int32_t GetSourceKind() override { return m_live ? 1 : 2; }

    // Never fails: the sender may start later. State 1.
    bool Open(const std::u16string &name, int32_t width, int32_t height, int64_t playDuration, bool live);

    // Pictures received from the sender so far.
    int64_t receivedFrames() const { return m_received; }

protected:
    int ThreadProc() override;

private:
    std::u16string m_name;
    std::atomic<int64_t> m_received{0};
    bool m_live = false;
};
