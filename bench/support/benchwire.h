#pragma once

// The library's areas register their kinds, commands and hooks as the program's start does
// (wireModules, app/approot/zmodules.h), where the benchmark links the core library.

#include <dlfcn.h>

inline void benchWireModules()
{
    using WireFunc = void (*)();
    if (auto wire = reinterpret_cast<WireFunc>(::dlsym(RTLD_DEFAULT, "ZvWireModules")))
        wire();
}
