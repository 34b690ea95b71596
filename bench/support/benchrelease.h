#pragma once

// A benchmark that uses the product library ends as the program does: the release list runs (the
// singletons the benchmark made, the engine among them), so that no engine thread still runs while
// the process's static objects go.
#include <dlfcn.h>

namespace benchrelease {

inline void releaseProduct()
{
    using ReleaseFunc = void (*)();
    if (auto release = reinterpret_cast<ReleaseFunc>(::dlsym(RTLD_DEFAULT, "ReleaseZorvane")))
        release();
}

} // namespace benchrelease
