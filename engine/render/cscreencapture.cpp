#include "cscreencapture.h"

#include "engine/core/cenginelog.h"
#include "engine/playback/cmediasample.h"
#include "engine/core/framehelpers.h"
#include "x11screengrabber.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <chrono>
#include <thread>

namespace {
int64_t screenCaptureNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

CScreenCapture::CScreenCapture()
    : CPictureWorkerSource("CScreenCapture")
{
}

CScreenCapture::~CScreenCapture()
{
    if (isRunning())
        Close();
}

bool CScreenCapture::Init()
{
    resetState();
    m_width = 0;
    m_height = 0;
    m_rect = RectI{0, 0, 0, 0};
    m_window = 0;
    m_frameRate = 1;
    m_monitorIndex = -1;
    return true;
}

RectI CScreenCapture::placeRect(const RectI &base, const RectI &rect)
{
    if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0)
        return base;
    return RectI{base.left + rect.left, base.top + rect.top, base.left + rect.right, base.top + rect.bottom};
}

bool CScreenCapture::rectOnMonitor(int32_t index, const RectI &rect, RectI *out, uintptr_t *root)
{
    RectI monitor{};
    uintptr_t screenRoot = 0;
    if (!X11ScreenGrabber::serverMonitor(index, &monitor, &screenRoot))
        return false;
    *out = placeRect(monitor, rect);
    if (root)
        *root = screenRoot;
    return true;
}

bool CScreenCapture::rectOnWindow(uintptr_t window, const RectI &rect, RectI *out)
{
    RectI base{};
    if (!X11ScreenGrabber::windowScreenRect(window, &base))
        return false;
    *out = placeRect(base, rect);
    return true;
}

bool CScreenCapture::Open(const std::u16string &name, uintptr_t window, const RectI &rect, int32_t frameRate,
                          int32_t monitorIndex)
{
    if (frameRate < 1) {
        CEngineLog::logToHost("CScreenCapture::Open frame rate %d refused", frameRate);
        return false;
    }
    m_name = name;
    m_openRect = rect;
    m_openWindow = window;
    m_rect = rect;
    m_frameRate = frameRate;
    m_monitorIndex = monitorIndex;
    m_window = window;
    m_queue.open("ScreenCaptureOutput", 3);
    m_queue.start();
    if (monitorIndex >= 0) {
        RectI placed{};
        uintptr_t root = 0;
        const bool found = X11ScreenGrabber::windowExists(window) ? rectOnWindow(window, rect, &placed)
                                                                   : rectOnMonitor(monitorIndex, rect, &placed, &root);
        if (!found)
            return false;
        m_rect = placed;
        // Monitor mode reads the screen: the default one, or the root of the monitor's own screen
        m_window = root;
    } else if (window != 0 && !X11ScreenGrabber::windowExists(window)) {
        CEngineLog::logToHost("CScreenCapture::Open window 0x%lx does not exist", static_cast<unsigned long>(window));
        return false;
    }
    m_width = m_rect.right - m_rect.left;
    m_height = m_rect.bottom - m_rect.top;
    if (m_width < 1 || m_height < 1)
        return false;
    m_opened = true;
    return true;
}

CBaseInputSource *CScreenCapture::Clone()
{
    auto *copy = new CScreenCapture;
    copy->Init();
    return finishClone(copy, copy->Open(m_name, m_openWindow, m_openRect, m_frameRate, m_monitorIndex));
}

int CScreenCapture::ThreadProc()
{
    X11ScreenGrabber grabber;
    if (!grabber.open(m_window, m_rect)) {
        CEngineLog::logToHost("CScreenCapture: the capture source cannot be read");
        return 0;
    }
    const int64_t interval = 1000 / m_frameRate;
    int64_t waitMs = 0;
    while (m_running) {
        if (m_state != PS_PLAYING) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (m_seekPending) {
            m_queue.clear();
            CMediaSample *marker = new CMediaSample;
            marker->setFlush(true, true, 0);
            m_queue.push(marker);
            m_seekPending = false;
        }
        if (waitMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        const int64_t started = screenCaptureNowMs();
        AVFrame *frame = FrameHelpers::allocVideoFrame(m_width, m_height, 0, AV_PIX_FMT_BGR0);
        if (frame && grabber.grab(frame->data[0], frame->linesize[0])) {
            CMediaSample *sample = new CMediaSample(frame, CMediaSample::KindVideo);
            sample->setPts(0);
            sample->setDuration(0);
            m_awaitingFirstFrame = false;
            m_queue.push(sample);
        } else {
            // A picture that could not be read is not shown
            ++m_dropped;
        }
        av_frame_free(&frame);
        const int64_t spent = screenCaptureNowMs() - started;
        waitMs = interval - spent > 0 ? interval - spent : 0;
    }
    return 0;
}
