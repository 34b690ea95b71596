#pragma once

#include <functional>

#include "base/core/zglobal.h"

// What code below the project document asks of it: whether a project is open, whether one is
// opening or closing, and how many project documents were made. The project manager installs
// the answers at start-up (model/project/document/zprojectcommandgate.cpp); until then no
// project is open, none is busy and none was made. Main thread, except isOpen and isBusy.
namespace ZProjectStatus {

struct Queries
{
    std::function<bool()> open;
    std::function<bool()> busy;
    std::function<int()> made;
};

// Installs the answers (replacing those before).
ZV_EXPORT void install(const Queries &queries);
// A project is open (not opening or closing).
ZV_EXPORT bool isOpen();
// A project is opening or closing.
ZV_EXPORT bool isBusy();
// The number of project documents made in this process.
ZV_EXPORT int projectsMade();

} // namespace ZProjectStatus
