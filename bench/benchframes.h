#pragma once

// What the latency benchmarks share: the real engine at 60 fps, one-colour pictures and reading
// back the presented frames of an output window.

#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <vector>

#include "engine/core/ireelboxtesthooks.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/core/reelboxtypes.h"
#include "base/core/zshowengine.h"
#include "app/approot/zvideoplayerloader.h"

namespace benchframes {

constexpr int Width = 320;
constexpr int Height = 180;

inline PointRect whole(double w, double h)
{
    return PointRect{{{0, 0}, {w, 0}, {0, h}, {w, h}}};
}

inline qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A picture target of one colour, as the media a program shows.
inline IZorvaneRenderTarget *colourTarget(IVideoPlayerCOM *engine, quint32 argb)
{
    IZorvaneRenderTarget *target = nullptr;
    if (engine->CreateRenderTarget(&target) < 0 || !target)
        return nullptr;
    target->BindRealTexture();
    target->SetSize(64, 64);
    target->SetBackColor(argb);
    return target;
}

struct Frame
{
    bool read = false;
    quint32 centre = 0;
    qint64 presentedNs = 0;
    qint64 number = 0;
};

// The window's last presented frame: the colour at its centre, when and which it was.
inline Frame readFrame(IReelboxTestHooks *hooks, IZorvaneRenderTarget *window)
{
    static std::vector<uint8_t> pixels(size_t(Width) * Height * 4);
    Frame frame;
    int32_t w = 0;
    int32_t h = 0;
    int64_t presented = 0;
    int64_t number = 0;
    frame.read = hooks->ReadTargetFrame(window, pixels.data(), int32_t(pixels.size()), &w, &h, &presented, &number)
                 && w == Width && h == Height;
    if (frame.read) {
        const uint8_t *p = pixels.data() + (size_t(h / 2) * w + w / 2) * 4;
        frame.centre = quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
    }
    frame.presentedNs = presented;
    frame.number = number;
    return frame;
}

inline double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(size_t(p * double(values.size() - 1)));
}

// The real engine with the default renderer and the real clock at 60 fps, installed as the show's
// player; null hooks when it did not start (the reason is printed).
struct Engine
{
    IReelboxTestHooks *hooks = nullptr;
    ZVideoPlayerLoader *loader = nullptr;
    IVideoPlayerCOM *player = nullptr;

    bool start(const char *library)
    {
        void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
        auto hooksOf = handle ? reinterpret_cast<IReelboxTestHooks *(*)()>(dlsym(handle, "ReelboxTestHooks")) : nullptr;
        hooks = hooksOf ? hooksOf() : nullptr;
        if (!hooks) {
            std::fprintf(stderr, "no engine at %s\n", library);
            return false;
        }
        hooks->UseDefaultRenderer();
        hooks->UseRealClock();
        hooks->SetFrameStepping(false);
        loader = new ZVideoPlayerLoader(QString::fromUtf8(library));
        player = loader->engine();
        if (!player) {
            std::fprintf(stderr, "the engine did not start\n");
            return false;
        }
        ZShowEngine::setPlayer(player);
        player->SetFPS(60);
        player->SetCorrectFPS(60.0f);
        return true;
    }
    void stop()
    {
        ZShowEngine::setPlayer(nullptr);
        delete loader;
        loader = nullptr;
    }
};

} // namespace benchframes
