#pragma once

#include <atomic>
#include <cstdint>

// The engine's settings: one field each, written by the host's setters on any thread and read by
// the render thread at its next use.
struct EngineSettings
{
    std::atomic<int32_t> adapterCount{0};
    std::atomic<int32_t> adapterIndex{0};
    std::atomic<int32_t> renderEngine{0};
    std::atomic<int32_t> verticalSync{1};
    std::atomic<int32_t> hardDecode{0};
    std::atomic<int32_t> fps{60};
    std::atomic<float> correctFps{60.0f};
    std::atomic<bool> correctFpsFixed{false};
    std::atomic<bool> invalidated{false};
    std::atomic<int32_t> keepWindowImages{0};
    std::atomic<int32_t> presentOnlyOnChange{1};
    std::atomic<int32_t> runMode{-1};
    std::atomic<int64_t> baseTime{0};
    std::atomic<bool> correctClock{true};
    std::atomic<bool> clockLog{false};
};
