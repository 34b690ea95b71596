#include "cspoutimage.h"

#include "SpoutLibrary.h"
#include "cenginelog.h"
#include "cglrender.h"
#include "cmediasample.h"
#include "ctextconv.h"
#include "framehelpers.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <chrono>
#include <cstring>
#include <thread>

namespace {
void spoutImageSleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool spoutImageSizeAllowed(unsigned int width, unsigned int height)
{
    return width > 0 && height > 0 && width <= static_cast<unsigned int>(CGLRender::maxTextureWidth()) &&
           height <= static_cast<unsigned int>(CGLRender::maxTextureHeight());
}
} // namespace

CSpoutImage::CSpoutImage() = default;

CSpoutImage::~CSpoutImage()
{
    if (isRunning())
        Close();
    m_queue.stop();
}

bool CSpoutImage::Init()
{
    resetState();
    m_ownState = PS_READY;
    m_width = 0;
    m_height = 0;
    m_ownRunning = true;
    m_ownSeekPending = false;
    m_ownSeekPosition = -1;
    m_live = false;
    m_awaitingFirstFrame = true;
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
    m_queue.open("SpoutImageOutput", 3);
    m_queue.start();
    m_opened = true;
    return true;
}

CBaseInputSource *CSpoutImage::Clone()
{
    auto *copy = new CSpoutImage;
    copy->Init();
    if (!copy->Open(m_name, m_width, m_height, m_playProperty.llDuration, m_live)) {
        copy->Close();
        copy->Release();
        return nullptr;
    }
    copy->setOwner(m_owner);
    copy->SetPlayProperty(m_playProperty);
    return copy;
}

void CSpoutImage::Play()
{
    if (!m_opened)
        return;
    m_ownState = PS_PLAYING;
    m_ownRunning = true;
    start("MemoryImage");
}

void CSpoutImage::Pause()
{
    if (!m_opened)
        return;
    m_ownState = PS_PAUSED;
    m_ownRunning = true;
    start("MemoryImage");
}

void CSpoutImage::Seek(int64_t position)
{
    m_ownSeekPosition = position;
    m_ownSeekPending = true;
    m_endOfStream = false;
}

void CSpoutImage::Close()
{
    m_opened = false;
    m_ownState = PS_CLOSING;
    m_ownRunning = false;
    m_queue.abort();
    wait();
    m_queue.stop();
    m_ownState = PS_CLOSED;
}

bool CSpoutImage::GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect)
{
    if (pixelFormat)
        *pixelFormat = -1;
    if (width)
        *width = m_width;
    if (height)
        *height = m_height;
    if (aspect)
        *aspect = 1.0f;
    return true;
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
            spoutImageSleep(10);
            continue;
        }
        if (m_ownSeekPending) {
            m_queue.clear();
            CMediaSample *marker = new CMediaSample;
            marker->setFlush(true, true, 0);
            m_queue.push(marker);
            m_ownSeekPending = false;
        }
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
                spoutImageSleep(10);
            }
        } else {
            spoutImageSleep(10);
        }
        av_frame_free(&frame);
    }
    library->Release();
    return 0;
}
