#include "cspoutimage.h"

#include "platform/spout/SpoutLibrary.h"
#include "engine/core/cenginelog.h"
#include "cglrender.h"
#include "engine/playback/cmediasample.h"
#include "engine/core/ctextconv.h"
#include "engine/core/framehelpers.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstring>

namespace {
bool spoutImageSizeAllowed(unsigned int width, unsigned int height)
{
    return width > 0 && height > 0 && width <= static_cast<unsigned int>(CGLRender::maxTextureWidth()) &&
           height <= static_cast<unsigned int>(CGLRender::maxTextureHeight());
}
} // namespace

CSpoutImage::CSpoutImage() = default;

CSpoutImage::~CSpoutImage()
{
    stopWorker();
}

bool CSpoutImage::Init()
{
    resetFeed(PS_READY);
    m_live = false;
    return true;
}

bool CSpoutImage::Open(const std::u16string &name, int32_t width, int32_t height, int64_t playDuration, bool live)
{
    m_name = name;
    m_playProperty.llDuration = playDuration;
    m_live = live;
    m_ownState = PS_OPENING;
    m_width = width;
    m_height = height;
    openFeed("SpoutImageOutput");
    return true;
}

CBaseInputSource *CSpoutImage::Clone()
{
    auto *copy = new CSpoutImage;
    copy->Init();
    return finishClone(copy, copy->Open(m_name, m_width, m_height, m_playProperty.llDuration, m_live));
}

int CSpoutImage::ThreadProc()
{
    SPOUTLIBRARY *library = GetSpout();
    if (!library)
        return 0;
    char senderName[256] = {};
    const std::string utf8 = CTextConv::toUtf8(m_name);
    std::strncpy(senderName, utf8.c_str(), sizeof(senderName) - 1);
    // Pictures always arrive as RGBA copies: there is no shared Direct3D device to receive into
    unsigned int width = m_width > 0 ? static_cast<unsigned int>(m_width) : 0;
    unsigned int height = m_height > 0 ? static_cast<unsigned int>(m_height) : 0;
    if (library->CreateReceiver(senderName, width, height, false) && spoutImageSizeAllowed(width, height)) {
        m_width = static_cast<int32_t>(width);
        m_height = static_cast<int32_t>(height);
    }
    while (m_ownRunning) {
        if (m_ownState != PS_PLAYING) {
            feedSleep(10);
            continue;
        }
        takeSeek();
        m_awaitingFirstFrame = false;
        AVFrame *frame = nullptr;
        if (spoutImageSizeAllowed(width, height))
            frame = FrameHelpers::allocVideoFrame(static_cast<int>(width), static_cast<int>(height), 1, AV_PIX_FMT_RGBA);
        unsigned int receivedWidth = width;
        unsigned int receivedHeight = height;
        const bool received = library->ReceiveImage(senderName, receivedWidth, receivedHeight,
                                                    frame ? frame->data[0] : nullptr, GL_RGBA, false, 0);
        if (received && frame && receivedWidth == width && receivedHeight == height) {
            CMediaSample *sample = new CMediaSample(frame, CMediaSample::KindVideo);
            sample->setPts(0);
            sample->setDuration(0);
            ++m_received;
            m_queue.push(sample);
        } else if (received && (receivedWidth != width || receivedHeight != height)) {
            // The sender's size: the next picture is received at it
            width = receivedWidth;
            height = receivedHeight;
            if (spoutImageSizeAllowed(width, height)) {
                m_width = static_cast<int32_t>(width);
                m_height = static_cast<int32_t>(height);
            } else {
                CEngineLog::logToHost("CSpoutImage: sender size %ux%u refused", width, height);
                feedSleep(10);
            }
        } else {
            feedSleep(10);
        }
        av_frame_free(&frame);
    }
    library->Release();
    return 0;
}
