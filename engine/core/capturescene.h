#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class COutput;
class CRenderTarget;
class CRenderTargetCapture;
class CSceneComposer;
class IFileRender;

// What the engine hands its capture, thumbnail and output steps: the composition, its lists and
// the render clock. Render thread.
struct CaptureScene
{
    CSceneComposer *composer = nullptr;
    std::vector<IFileRender *> *media = nullptr;
    std::vector<CRenderTarget *> *targets = nullptr;
    // The listed outputs encoding runs write into, in list order.
    std::function<std::vector<COutput *>()> outputs;
    // The target captures of the listed outputs in list order.
    std::function<std::vector<CRenderTargetCapture *>()> targetCaptures;
    // Sets the render clock of the frame and publishes it.
    std::function<void(int64_t)> setRenderClock;
    // The engine's stop flag: waits for an output end when it is set.
    const std::atomic<bool> *stop = nullptr;
};
