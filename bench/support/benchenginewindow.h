#pragma once

// The real engine in a benchmark's process, presenting on a window of its own on the X server,
// and a clip shown on that window; for benchmarks that read back what the window presented.
#include "engine/core/cvideoplayercom.h"
#include "engine/core/creelboxtesthooks.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/playback/playbacktypes.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace benchenginewindow {

inline PointRect box(double w, double h)
{
    return PointRect{{{0, 0}, {w, 0}, {0, h}, {w, h}}};
}

// The engine on the default renderer and the real clock at the frame rate, its render thread
// started (a busy machine may need a few tries); null when it did not start.
inline IVideoPlayerCOM *start(CReelboxTestHooks **hooksOut, int fps, float correctFps, const char *groupKey = nullptr)
{
    CReelboxTestHooks *hooks = CReelboxTestHooks::instance();
    *hooksOut = hooks;
    hooks->SetDebugSink([](const char16_t *, void *) {}, nullptr);
    hooks->UseDefaultRenderer();
    hooks->UseRealClock();
    hooks->SetFrameStepping(false);
    IVideoPlayerCOM *com = CVideoPlayerCOM::instance();
    if (!com)
        return nullptr;
    if (groupKey)
        com->SetClockGroupKey(groupKey);
    com->SetFPS(fps);
    com->SetCorrectFPS(correctFps);
    HRESULT started = com->SetAdapter(0);
    for (int64_t running = 0, ended = 0; started != S_OK && hooks->EngineValue("running", &running)
                                         && hooks->EngineValue("renderThreadEnded", &ended) && !running && !ended;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        started = com->SetAdapter(0);
    }
    return started == S_OK ? com : nullptr;
}

// A window of width x height at x on the X server, mapped, and the engine's target on it; null
// without an X server.
inline IZorvaneRenderTarget *openWindow(IVideoPlayerCOM *com, int x, int width, int height)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, 0, unsigned(width),
                                              unsigned(height), 0, 0, BlackPixel(display, screen));
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify);
    IZorvaneRenderTarget *target = nullptr;
    com->CreateRenderTarget(&target);
    target->BindWindow(HWND(window));
    target->SetSize(width, height);
    return target;
}

// A program showing the clip (its pictures clipWidth x clipHeight) over the whole target, paused
// at its start and loaded; hidden until played when asked; its sync mode set unless -1. False
// when it did not load.
inline bool addProgram(IVideoPlayerCOM *com, IZorvaneRenderTarget *target, const std::string &clip, int clipWidth,
                       int clipHeight, int width, int height, bool hidden, int32_t syncMode,
                       IZorvaneProgram **program, IZorvaneRenderItem **item)
{
    IZorvaneFile *file = nullptr;
    if (com->CreateFileW(&file) != S_OK)
        return false;
    const std::u16string wide(clip.begin(), clip.end());
    if (file->OpenFile(wide.c_str()) != S_OK)
        return false;
    com->CreateProgram(program);
    com->CreateRenderItem(item);
    const PointRect from = box(clipWidth, clipHeight);
    const PointRect to = box(width, height);
    (*item)->SetMedia(file, &from, target, &to);
    PLAY_PROPERTY property{};
    property.llDuration = -1;
    (*item)->SetPlayProperty(&property);
    if (hidden)
        (*item)->SetVisible(0);
    if (syncMode >= 0)
        (*program)->SetSyncMode(syncMode);
    (*program)->AddRenderItem(*item);
    // A busy machine opens slowly
    for (int i = 0; i < 6000; ++i) {
        int32_t loaded = 0;
        (*program)->IsLoaded(&loaded);
        if (loaded == 1)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The window's next presented frame into pixels (BGRA, width x height): its number among the
// frames the engine ran and when it finished presenting; false while the target has no surface
// of that size (a read then answers at once: the caller waits a little).
inline bool readFrame(CReelboxTestHooks *hooks, IZorvaneRenderTarget *target, std::vector<uint8_t> &pixels, int width,
                      int height, int64_t *frame, int64_t *presentedNs)
{
    int32_t w = 0;
    int32_t h = 0;
    return hooks->ReadTargetFrame(target, pixels.data(), int32_t(pixels.size()), &w, &h, presentedNs, frame)
           && w == width && h == height;
}

} // namespace benchenginewindow
