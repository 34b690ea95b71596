#include "cffplay.h"

#include "engine/core/ccallrecord.h"
#include "cplayerwindow.h"
#include "videostate.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

CFFPlay::CFFPlay() : CUnknownImpl(u"CBasePlayer"), m_core(new VideoState) {}

CFFPlay::~CFFPlay()
{
    ENGINE_TRACE("CFFPlay::Close");
    shutDown();
    delete m_core;
}

void CFFPlay::EnableStream(bool video, bool audio, bool subtitle)
{
    ENGINE_TRACE_ARGS("CFFPlay::EnableStream", "bVideo[%d] bAudio[%d] bSubtitle[%d]", video, audio, subtitle);
    m_core->displayDisabled = !video;
    m_core->audioDisabled = !audio;
    m_core->subtitleDisabled = !subtitle;
}

void CFFPlay::SetVideoPostion(int x, int y, int w, int h)
{
    ENGINE_TRACE_ARGS("CFFPlay::SetVideoPostion", "x[%d] y[%d] w[%d] h[%d]", x, y, w, h);
    m_x = x;
    m_y = y;
    m_w = w;
    m_h = h;
    if (m_opened) {
        m_core->xLeft = x;
        m_core->yTop = y;
        m_core->width = w;
        m_core->height = h;
    }
}

bool CFFPlay::Open(const char *filename, HWND window, int loop)
{
    ENGINE_TRACE_ARGS("CFFPlay::Open", "filename[%s] hWnd[0x%x] loop[%d]", filename ? filename : "",
                      static_cast<unsigned>(window), loop);
    if (m_opened || !filename)
        return false;
    m_window = window;
    const size_t length = std::strlen(filename);
    if (length > sizeof(m_fileName) - 1)
        return false;
    std::memcpy(m_fileName, filename, length + 1);
    if (!window)
        return false;
    if (m_w == 0 || m_h == 0)
        CPlayerWindow::outerSize(window, &m_w, &m_h);
    // The core draws into the rectangle whether it came from the host or from the window
    m_core->xLeft = m_x;
    m_core->yTop = m_y;
    m_core->width = m_w;
    m_core->height = m_h;
    if (!m_core->start(m_fileName, window, loop)) {
        shutDown();
        return false;
    }
    while (m_core->state < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_opened = m_core->state == 2;
    if (!m_opened) {
        // A failed open ends the core's threads as Close does
        shutDown();
        return false;
    }
    return true;
}

void CFFPlay::shutDown()
{
    m_opened = false;
    m_core->quit();
    m_core->join();
    delete m_core;
    m_core = new VideoState;
    m_fileName[0] = 0;
    m_window = 0;
    m_x = m_y = m_w = m_h = 0;
}

void CFFPlay::Close()
{
    ENGINE_TRACE("CFFPlay::Close");
    if (!m_opened)
        return;
    shutDown();
}

void CFFPlay::Play()
{
    ENGINE_TRACE("CFFPlay::Play");
    if (m_opened)
        m_core->setPause(false);
}

void CFFPlay::Pause()
{
    if (m_opened)
        m_core->setPause(true);
}

long long CFFPlay::GetDuration()
{
    ENGINE_TRACE("CFFPlay::GetDuration");
    if (!m_opened || !m_core->ic)
        return 0;
    return m_core->ic->duration / 1000;
}

long long CFFPlay::GetCurrentPosition()
{
    if (!m_opened || !m_core->ic)
        return 0;
    double position = m_core->masterClock();
    if (std::isnan(position))
        position = m_core->videoClock.get();
    if (std::isnan(position))
        position = m_core->externalClock.get();
    if (std::isnan(position))
        return 0;
    // Only whole seconds of the start time are taken off
    if (m_core->ic->start_time != AV_NOPTS_VALUE)
        position -= static_cast<double>(m_core->ic->start_time / 1000000);
    return static_cast<long long>(position * 1000);
}

void CFFPlay::Seek(long long position)
{
    ENGINE_TRACE_ARGS("CFFPlay::Seek", "llpos[%d]", static_cast<int>(position));
    if (m_opened)
        m_core->seek(position);
}

void CFFPlay::SetVolume(int volume)
{
    ENGINE_TRACE_ARGS("CFFPlay::SetVolume", "iVolume[%d]", volume);
    if (m_opened)
        m_core->volume = static_cast<int>(static_cast<float>(volume) * 128.0f / 100);
}

void CFFPlay::SetMute(int)
{
    ENGINE_TRACE("CFFPlay::SetMute");
}

int CFFPlay::GetState()
{
    ENGINE_TRACE("CFFPlay::GetState");
    return m_core->state;
}
