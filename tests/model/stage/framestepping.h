#pragma once

// Runs main-thread code that waits for the engine's render thread while frames are stepped one
// at a time (the engine of REELBOX_LIBRARY, already loaded).

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <functional>
#include <thread>

#include "engine/core/ireelboxtesthooks.h"

namespace stagetest {

inline void whileSteppingFrames(const std::function<void()> &call)
{
    static IReelboxTestHooks *hooks = [] {
        void *library = dlopen(REELBOX_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        auto get = library ? reinterpret_cast<IReelboxTestHooks *(*)()>(dlsym(library, "ReelboxTestHooks")) : nullptr;
        return get ? get() : nullptr;
    }();
    ASSERT_NE(hooks, nullptr);
    std::atomic<bool> stop{false};
    std::thread stepper([&stop] {
        while (!stop.load()) {
            hooks->RunFrames(1);
            std::this_thread::yield();
        }
    });
    call();
    stop.store(true);
    stepper.join();
}

} // namespace stagetest
