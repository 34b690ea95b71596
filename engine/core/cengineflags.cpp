#include "cengineflags.h"

std::atomic<bool> CEngineFlags::dropFrame{true};
std::atomic<bool> CEngineFlags::threeTexYuv{false};
std::atomic<int32_t> CEngineFlags::drawCounter{0};
std::atomic<bool> CEngineFlags::drawingToWindow{false};
