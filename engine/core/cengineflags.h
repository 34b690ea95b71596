#pragma once

#include <atomic>
#include <cstdint>

// Process-wide switches and counters of the engine (one engine per process).
class CEngineFlags
{
public:
    // Late video frames may be dropped (SetDropFrame); read by the per-file video renderer.
    static std::atomic<bool> dropFrame;
    // YUV video is drawn from three textures (EnableThreeTexDrawYUV); read by the renderer.
    static std::atomic<bool> threeTexYuv;
    // Textured draws of the current frame; the renderer adds one per draw.
    static std::atomic<int32_t> drawCounter;
    // The composition is drawing straight onto windows.
    static std::atomic<bool> drawingToWindow;
};
